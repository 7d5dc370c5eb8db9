/*
 * Draws a text screen with framed windows through libtickit from cell grids kept here. The drawing
 * methods change a window's cells, or background_, and mark the changed area exposed; the next
 * tick, run by update, makes tickit call expose, which looks up the grid for that window and sends
 * it out in runs of equal attribute, with pens cached in pens_. windows_ owns the windows in the
 * order they were opened, and callers hold plain pointers that last until close. ok() has to be
 * checked first, since root_ stays null when tickit could not be built.
 */
#include "tickit_side.h"

#include <tickit.h>

#include <algorithm>

#include "side_by_side_work.h"
#include "terminal/cell_style.h"

using namespace textwin::detail;

struct TickitSide::Window {
    TickitSide *side = nullptr;
    TickitWindow *window = nullptr;
    Cells cells; // the frame's cells included
};

namespace {

struct Exposed {
    TickitSide *side;
    const TickitSide::Cells *cells;
};

// Encodes one to three bytes, so ch must be below 0x10000. For the frame's U+2500 the three parts
// are 2, 0x14 and 0, which gives E2 94 80.
void append_utf8(std::string &text, char32_t ch) {
    if (ch < 0x80) {
        text += static_cast<char>(ch);
    } else if (ch < 0x800) {
        text += static_cast<char>(0xC0 | ch >> 6);
        text += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | ch >> 12);
        text += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Takes column before row, as the rest of this class does, and swaps them for tickit, which wants
// top before left.
TickitRect cell_rect(int x, int y, int width = 1) {
    TickitRect rect;
    tickit_rect_init_sized(&rect, y, x, 1, width);
    return rect;
}

} // namespace

TickitSide::TickitSide(int fd, const char *term) {
    TickitBuilder builder{};
    builder.term_builder.termtype = term;
    builder.term_builder.open = TickitTermBuilder::TICKIT_OPEN_FDS;
    builder.term_builder.input_fd = fd;
    builder.term_builder.output_fd = fd;
    builder.term_builder.output_buffersize = 65536; // one write per flush
    tickit_ = tickit_build(&builder);
    // root_ stays null here too; the destructor copes with this state.
    if (tickit_ == nullptr) {
        return;
    }
    root_ = tickit_get_rootwin(tickit_);
    background_.width = kScreenColumns;
    background_.height = kScreenRows;
    background_.glyphs.assign(kScreenColumns * kScreenRows, U' ');
    background_.attributes.assign(kScreenColumns * kScreenRows, 0x07);
    // tickit keeps this pointer as the callback's user data, so the object must stay at its
    // address while the windows live.
    tickit_window_bind_event(root_, TICKIT_WINDOW_ON_EXPOSE, TickitBindFlags(0),
                             reinterpret_cast<TickitWindowEventFn *>(&TickitSide::expose), this);
    tickit_window_set_cursor_visible(root_, false);
    tickit_tick(tickit_, TICKIT_RUN_NOHANG); // sets the terminal up
}

TickitSide::~TickitSide() {
    // The child windows go before the tickit instance whose root window they belong to.
    for (const std::unique_ptr<Window> &w : windows_) {
        tickit_window_close(w->window);
        tickit_window_unref(w->window);
    }
    for (TickitPen *pen : pens_) {
        if (pen != nullptr) {
            tickit_pen_unref(pen);
        }
    }
    if (tickit_ != nullptr) {
        tickit_unref(tickit_);
    }
}

TickitPen *TickitSide::pen_of(uint8_t attribute) {
    // A reference to the slot, so the pen made below is stored for the next call; 256 slots cover
    // every uint8_t value.
    TickitPen *&pen = pens_[attribute];
    if (pen == nullptr) {
        // -1, the front end's terminal default, is tickit's too.
        const CellStyle style = cell_style(attribute, ColorTier::k256, false, false);
        pen = tickit_pen_new_attrs(TICKIT_PEN_FG, style.foreground, TICKIT_PEN_BG, style.background,
                                   0);
    }
    return pen;
}

int TickitSide::expose(TickitWindow *win, int, void *info, void *user) {
    auto *side = static_cast<TickitSide *>(user);
    // The root window is not in windows_, so the background is the starting choice and a match in
    // the list replaces it.
    const Cells *cells = &side->background_;
    if (win != side->root_) {
        for (const std::unique_ptr<Window> &w : side->windows_) {
            if (w->window == win) {
                cells = &w->cells;
            }
        }
    }
    const auto *exposed = static_cast<TickitExposeEventInfo *>(info);
    // The rectangle counts from the window's own top left corner, as the cells do, so it indexes
    // them without an offset. The loops also stop at the grid's edge.
    const TickitRect &rect = exposed->rect;
    std::string run;
    for (int y = rect.top; y < rect.top + rect.lines && y < cells->height; ++y) {
        // Each run of one attribute is one text with its pen.
        for (int x = rect.left; x < rect.left + rect.cols && x < cells->width;) {
            const uint8_t attribute = cells->attributes[cells->at(x, y)];
            const int start = x;
            run.clear();
            // The cell at start always matches its own attribute, so x advances at least once and
            // the outer loop ends. Attributes 07 07 1E give a run of two cells at start, then a
            // run of one.
            for (; x < rect.left + rect.cols && x < cells->width &&
                   cells->attributes[cells->at(x, y)] == attribute;
                 ++x) {
                append_utf8(run, cells->glyphs[cells->at(x, y)]);
            }
            tickit_renderbuffer_setpen(exposed->rb, side->pen_of(attribute));
            tickit_renderbuffer_text_at(exposed->rb, y, start, run.c_str());
        }
    }
    return 1;
}

void TickitSide::show_cursor(bool visible) {
    // Kept even with no window open, because open_framed gives it to the next window. The one
    // changed here is the last opened, whatever raise has put in front.
    cursor_visible_ = visible;
    if (!windows_.empty()) {
        tickit_window_set_cursor_visible(windows_.back()->window, visible);
    }
}

void TickitSide::fill_background(char (*text)(int col, int row),
                                 uint8_t (*attr)(int col, int row)) {
    for (int y = 0; y < kScreenRows; ++y) {
        for (int x = 0; x < kScreenColumns; ++x) {
            background_.glyphs[background_.at(x, y)] = static_cast<char32_t>(text(x, y));
            background_.attributes[background_.at(x, y)] = attr(x, y);
        }
    }
    // A null rectangle exposes the whole window.
    tickit_window_expose(root_, nullptr);
}

TickitSide::Framed TickitSide::open_framed(int left, int top, int width, int height,
                                           uint8_t frame_attribute, uint8_t attribute) {
    auto w = std::make_unique<Window>();
    w->side = this;
    Cells &cells = w->cells;
    // width and height are the interior; the frame adds one cell on each side, so 78 by 23 takes
    // 80 by 25. Interior cells therefore start at (1, 1).
    cells.width = width + 2;
    cells.height = height + 2;
    cells.glyphs.assign(static_cast<size_t>(cells.width * cells.height), U' ');
    cells.attributes.assign(cells.glyphs.size(), attribute);
    const int right = cells.width - 1, bottom = cells.height - 1;
    const auto frame = [&](int x, int y, char32_t ch) {
        cells.glyphs[cells.at(x, y)] = ch;
        cells.attributes[cells.at(x, y)] = frame_attribute;
    };
    // Both edge loops leave out the corners, which are set after them.
    for (int x = 1; x < right; ++x) {
        frame(x, 0, U'─');
        frame(x, bottom, U'─');
    }
    for (int y = 1; y < bottom; ++y) {
        frame(0, y, U'│');
        frame(right, y, U'│');
    }
    frame(0, 0, U'┌');
    frame(right, 0, U'┐');
    frame(0, bottom, U'└');
    frame(right, bottom, U'┘');
    TickitRect rect;
    tickit_rect_init_sized(&rect, top, left, cells.height, cells.width);
    w->window = tickit_window_new(root_, rect, TickitWindowFlags(0));
    tickit_window_bind_event(w->window, TICKIT_WINDOW_ON_EXPOSE, TickitBindFlags(0),
                             reinterpret_cast<TickitWindowEventFn *>(&TickitSide::expose), this);
    tickit_window_set_cursor_visible(w->window, cursor_visible_);
    tickit_window_take_focus(w->window);
    tickit_window_expose(w->window, nullptr);
    Window *opened = w.get();
    // Must happen before the next tick: expose finds the cells through windows_ and would
    // otherwise draw the background's in this window.
    windows_.push_back(std::move(w));
    return opened;
}

void TickitSide::close(Framed &w) {
    tickit_window_close(w->window);
    tickit_window_unref(w->window);
    // Destroys the Window and its cells, so the tickit window is released first, while w still
    // points to it. The caller's pointer is then cleared.
    windows_.erase(
        std::find_if(windows_.begin(), windows_.end(),
                     [w](const std::unique_ptr<Window> &kept) { return kept.get() == w; }));
    w = nullptr;
}

void TickitSide::raise(Framed w) {
    tickit_window_raise_to_front(w->window);
}

// The cells and the entry in windows_ stay, so show can bring the window back with its contents.
void TickitSide::hide(Framed w) {
    tickit_window_hide(w->window);
}

void TickitSide::show(Framed w) {
    tickit_window_show(w->window);
}

void TickitSide::move(Framed w, int left, int top) {
    // A new position draws nothing by itself: what the window leaves and
    // where it goes are exposed.
    const TickitRect old = tickit_window_get_geometry(w->window);
    tickit_window_reposition(w->window, top, left);
    // The old geometry is relative to the parent, which is root_, so it can be exposed there
    // unchanged. It has to be read before the reposition overwrites it.
    tickit_window_expose(root_, &old);
    tickit_window_expose(w->window, nullptr);
}

void TickitSide::write_at(Framed w, int col, int row, const std::string &text) {
    Cells &cells = w->cells;
    // Cuts the text off before the right frame column. In a grid 12 wide, writing at column 8
    // leaves room for 3 characters, in columns 8 to 10.
    const int count = std::min(static_cast<int>(text.size()), cells.width - 1 - col);
    for (int i = 0; i < count; ++i) {
        // Through unsigned char, so a byte such as 0xE9 becomes U+00E9 and is not sign-extended.
        // The cell keeps its attribute.
        cells.glyphs[cells.at(col + i, row)] =
            static_cast<char32_t>(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
    }
    const TickitRect rect = cell_rect(col, row, count);
    tickit_window_expose(w->window, &rect);
}

void TickitSide::put_at(Framed w, int col, int row, char ch) {
    w->cells.glyphs[w->cells.at(col, row)] = static_cast<char32_t>(static_cast<unsigned char>(ch));
    const TickitRect rect = cell_rect(col, row);
    tickit_window_expose(w->window, &rect);
}

void TickitSide::insert_at(Framed w, int col, int row, char ch) {
    Cells &cells = w->cells;
    const int end = cells.width - 1; // the frame's right side stays
    // Copies from the back because the ranges overlap. With 12 columns and col 3, cells 3 to 9
    // move to 4 to 10 and the old cell 10 drops out; at column 10 nothing moves and ch just
    // replaces the cell.
    std::copy_backward(cells.glyphs.begin() + static_cast<long>(cells.at(col, row)),
                       cells.glyphs.begin() + static_cast<long>(cells.at(end - 1, row)),
                       cells.glyphs.begin() + static_cast<long>(cells.at(end, row)));
    cells.glyphs[cells.at(col, row)] = static_cast<char32_t>(static_cast<unsigned char>(ch));
    // The terminal moves the rest of the row where it can; else it is drawn again.
    const TickitRect moved = cell_rect(col, row, end - col);
    // An offset of -1 shifts the contents one column right, matching the copy above, so only the
    // inserted cell still needs drawing.
    if (tickit_window_scrollrect(w->window, &moved, 0, -1, nullptr)) {
        const TickitRect inserted = cell_rect(col, row);
        tickit_window_expose(w->window, &inserted);
    } else {
        tickit_window_expose(w->window, &moved);
    }
}

void TickitSide::move_cursor(Framed w, int col, int row) {
    tickit_window_set_cursor_position(w->window, row, col);
}

void TickitSide::update() {
    tickit_tick(tickit_, TICKIT_RUN_NOHANG);
}
