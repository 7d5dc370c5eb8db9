/*
 * Brings the terminal up to date in one pass: render() settles the viewport, decides between a
 * full repaint and a partial update, narrows each row to the columns that may have changed, plans
 * them against the shadow and paints the steps. The status line and the cursor follow. The shadow
 * has to match the terminal for the differences to be right, so whatever makes it doubtful sets
 * repaint_, which clears the screen and marks the cells unknown. Bytes are appended to the
 * caller's buffer.
 */
#include "display_renderer.h"

#include <algorithm>

#include <textwin/video_modes.h>

namespace textwin::detail {

namespace {

// Updates larger than this go out as one synchronized update where the
// terminal offers it, so that it never shows half of one; a small update
// is read in one piece anyway.
constexpr size_t kSynchronizeFrom = 256;

// Widens the columns first..last of a row to take in col (first > last:
// none yet).
void take_in(int col, int &first, int &last) {
    // From an empty range such as 80..-1, column 12 gives 12..12, and column 5 after it gives
    // 5..12.
    first = first > last ? col : std::min(first, col);
    last = std::max(last, col);
}

// Whether the viewport shows the pointer, at its column y rows down.
bool pointer_in_view(const PointerOverlay &pointer, const Viewport &view) {
    return pointer.shown && pointer.col >= view.left && pointer.col < view.left + view.columns &&
           pointer.row >= view.top && pointer.row < view.top + view.rows;
}

} // namespace

DisplayRenderer::DisplayRenderer(const TerminalCaps &caps, bool utf8, bool newline_moves_down)
    : caps_(caps), painter_(caps, utf8, newline_moves_down) {}

void DisplayRenderer::forget() {
    repaint_ = true;
    // A write that failed may have cut a synchronized update short, leaving
    // the terminal inside it: the repaint then ends it, whatever its size.
    synchronize_next_ = true;
    painter_.forget();
}

void DisplayRenderer::render(SimulatedDisplay &display, int columns, int rows, std::string &out) {
    // The buffer may already hold other bytes; only those from here on are measured and wrapped as
    // this update.
    const size_t start = out.size();
    const int page = display.active_page();
    const Viewport view = follow_cursor(view_, display.columns(), display.rows(), columns, rows,
                                        display.cursor_col(page), display.cursor_row(page));
    // A change in any of these can alter which display cell a shadow entry stands for, or what the
    // terminal still shows, so comparing with the old shadow would leave wrong cells behind.
    if (view != view_ || page != shown_page_ || display.columns() != display_columns_ ||
        display.rows() != display_rows_ || display.mode() != display_mode_ ||
        columns != terminal_columns_ || rows != terminal_rows_) {
        repaint_ = true;
    }
    view_ = view;
    shown_page_ = page;
    display_columns_ = display.columns();
    display_rows_ = display.rows();
    display_mode_ = display.mode();
    terminal_columns_ = columns;
    terminal_rows_ = rows;
    painter_.set_size(columns, rows);

    const bool at_edge = view.columns == columns;
    const bool monochrome = video_mode_is_monochrome(display.mode());
    // The colour registers and the blink switch: a change restyles the
    // attributes it touched, and only the cells shown in those are drawn
    // again.
    bool restyled = false;
    // The change count alone is not enough: another display may happen to have the same count with
    // other colours.
    if (&display != coloured_display_ || display.colour_changes() != colour_changes_) {
        ColourTable colours;
        for (int colour = 0; colour < 16; ++colour) {
            colours[static_cast<size_t>(colour)] = display.attribute_rgb(colour);
        }
        restyled = painter_.set_colours(colours, display.blink(), restyled_);
        coloured_display_ = &display;
        colour_changes_ = display.colour_changes();
    }
    if (repaint_ || at_edge != options_at_edge_ || restyled) {
        // Both sets are planned together, so a later switch between colour and monochrome finds
        // its options ready.
        options_[0] = painter_.plan_options(false, at_edge);
        options_[1] = painter_.plan_options(true, at_edge);
        options_at_edge_ = at_edge;
    }
    const PlanOptions &options = options_[monochrome ? 1 : 0];
    if (repaint_) {
        painter_.clear(out);
        // The clear has wiped the status line too. Forgetting its text makes the comparison
        // further down send it again even if the message is the same.
        shadow_.assign(static_cast<size_t>(view.rows * view.columns), kUnknownCell);
        status_.clear();
    }
    painter_.begin_update(out);
    // A repaint has just marked the cells unknown, so there is nothing to search for then.
    const bool recolour = restyled && !repaint_ && !monochrome;
    if (recolour) {
        recoloured_.assign(static_cast<size_t>(view.rows), SimulatedDisplay::DirtySpan{});
        for (int y = 0; y < view.rows; ++y) {
            for (int x = 0; x < view.columns; ++x) {
                ShadowCell &cell = shadow_[static_cast<size_t>(y * view.columns + x)];
                // The attribute is in bits 8 to 15: a cell of 0x1E41 has attribute 0x1E. Its value
                // has not changed, only its look, so the shadow entry is made unknown to keep it
                // from passing as already drawn.
                if (cell != kUnknownCell && restyled_[cell >> 8 & 0xFF]) {
                    cell = kUnknownCell;
                    SimulatedDisplay::DirtySpan &span = recoloured_[static_cast<size_t>(y)];
                    span.first = std::min(span.first, x);
                    span.last = std::max(span.last, x);
                }
            }
        }
    }

    const auto damage = display.damage(page);
    const bool pointer_shown = pointer_in_view(pointer_, view);
    const bool pointer_was_drawn = !repaint_ && pointer_in_view(pointer_drawn_, view);
    for (int y = 0; y < view.rows; ++y) {
        // The shadow and the recoloured spans are indexed by y, the row within the view; damage,
        // cells and the pointer use row, counted in the display.
        const int row = view.top + y;
        int first = 0, last = view.columns - 1;
        if (!repaint_) {
            const SimulatedDisplay::DirtySpan &damaged = damage[static_cast<size_t>(row)];
            // Damage is in display columns. With the view starting at 20 and 40 wide, damage
            // 10..30 becomes -10..10 and is cut to 0..10, while 70..75 becomes 50..39, an empty
            // range that is skipped.
            int from = damaged.first - view.left, to = damaged.last - view.left;
            if (recolour) {
                from = std::min(from, recoloured_[static_cast<size_t>(y)].first);
                to = std::max(to, recoloured_[static_cast<size_t>(y)].last);
            }
            first = std::max(first, from);
            last = std::min(last, to);
            // The pointer's old and new cells are redrawn as they change.
            if (pointer_was_drawn && pointer_drawn_.row == row && pointer_drawn_ != pointer_) {
                // Drawing the old cell again from the display's contents is what removes the
                // pointer there.
                take_in(pointer_drawn_.col - view.left, first, last);
            }
            if (pointer_shown && pointer_.row == row && pointer_drawn_ != pointer_) {
                take_in(pointer_.col - view.left, first, last);
            }
            if (first > last) {
                continue;
            }
        }
        std::span<const Cell> target = display.row_cells(page, row).subspan(
            static_cast<size_t>(view.left), static_cast<size_t>(view.columns));
        // This applies even when the pointer has not moved: other damage in its row could
        // otherwise draw the plain cell over it. The pointer goes into a copy, which leaves the
        // display's own cells unchanged.
        if (pointer_shown && pointer_.row == row) {
            pointer_row_.assign(target.begin(), target.end());
            Cell &under = pointer_row_[static_cast<size_t>(pointer_.col - view.left)];
            under = pointer_.over(under);
            target = pointer_row_;
        }
        // This span refers to shadow_ itself, so what plan_row stores through it is still there at
        // the next render.
        const std::span<ShadowCell> shadow(shadow_.data() + static_cast<size_t>(y * view.columns),
                                           static_cast<size_t>(view.columns));
        steps_.clear();
        plan_row(shadow, target, y, first, last, options, steps_);
        painter_.paint(steps_, target, monochrome, out);
    }
    // This also drops damage outside the viewport. Those cells are not missed later, because a
    // moved viewport repaints everything it shows.
    display.clear_damage(page);
    repaint_ = false;
    // Kept so that the next render can tell whether the pointer changed and which cell to restore.
    pointer_drawn_ = pointer_shown ? pointer_ : PointerOverlay{};

    if (view.status_line) {
        const std::string status = hidden_part_message(view, display.columns(), display.rows());
        if (status != status_) {
            status_ = status;
            CellStyle reverse;
            reverse.reverse = true;
            painter_.put_text(rows - 1, 0, status, reverse, out);
        }
    }

    const int col = display.cursor_col(page) - view.left;
    const int row = display.cursor_row(page) - view.top;
    CursorLook look = cursor_look(display.cursor_start(), display.cursor_end(), display.mode());
    // The cursor can lie outside the part shown. Hiding it also keeps the style lookup below from
    // reading a cell for it.
    if (col < 0 || col >= view.columns || row < 0 || row >= view.rows) {
        look = CursorLook::kHidden;
    }
    const CellStyle &under =
        look == CursorLook::kHidden
            ? painter_.style(0, monochrome)
            : painter_.style(
                  static_cast<uint8_t>(display.cell(page, col + view.left, row + view.top) >> 8),
                  monochrome);
    // Placed last, since painting rows and the status line moves the terminal's cursor.
    painter_.place_cursor(look, row, col, under, out);

    // The size is known only now, so the opening sequence is inserted in front of bytes already
    // written. An update of 300 bytes is wrapped, one of exactly 256 is not, unless forget() asked
    // for it. Parameter 1 begins the update and 2 ends it.
    if (!caps_.synchronized.empty() &&
        (synchronize_next_ || out.size() - start > kSynchronizeFrom)) {
        out.insert(start, format_capability(caps_.synchronized, 1));
        out += format_capability(caps_.synchronized, 2);
    }
    synchronize_next_ = false;
}

} // namespace textwin::detail
