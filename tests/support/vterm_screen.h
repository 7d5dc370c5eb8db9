// A terminal emulator (libvterm) that is fed a program's output and tells
// what it shows: every cell's glyph, colours and attributes, the cursor,
// the alternate screen and the bells. The one emulator of the unit,
// randomized, fuzz and end-to-end checks and of the benchmarks.
//
//     VtermScreen screen(80, 25);
//     screen.feed(bytes);
//     const ShownScreen shown = screen.shown();
//     EXPECT_EQ(shown.row_text(0), "...");
#ifndef TEXTWIN_TESTS_SUPPORT_VTERM_SCREEN_H
#define TEXTWIN_TESTS_SUPPORT_VTERM_SCREEN_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

// A colour as the terminal holds it: the default colour, a palette index,
// or direct RGB; rgb is filled in every case (from libvterm's palette for
// the first two).
struct ShownColour {
    bool is_default = false;
    int index = -1; // -1 when not a palette colour
    uint32_t rgb = 0;
    bool operator==(const ShownColour &) const = default;
};

// One cell as the terminal shows it.
struct ShownCell {
    char32_t ch = U' '; // an empty cell reads as a space
    ShownColour foreground, background;
    bool bold = false, underline = false, blink = false, reverse = false;
    bool operator==(const ShownCell &) const = default;
};

enum class CursorShape { kBlock, kUnderline, kBar };

// Everything the terminal shows at one moment.
struct ShownScreen {
    int columns = 0, rows = 0;
    std::vector<ShownCell> cells; // rows x columns
    int cursor_col = 0, cursor_row = 0;
    bool cursor_visible = true;
    CursorShape cursor_shape = CursorShape::kBlock;
    bool operator==(const ShownScreen &) const = default;

    // Positions are 0-based; off-screen reads give a blank cell.
    ShownCell cell(int col, int row) const;
    // One row as UTF-8 text, one character per cell.
    std::string row_text(int row) const;
};

class VtermScreen {
  public:
    // A terminal of columns x rows that decodes UTF-8 (or, without utf8,
    // one character per byte), with an alternate screen.
    VtermScreen(int columns, int rows, bool utf8 = true);
    ~VtermScreen();
    VtermScreen(const VtermScreen &) = delete;
    VtermScreen &operator=(const VtermScreen &) = delete;

    void feed(std::string_view bytes);
    void resize(int columns, int rows);
    // Where the terminal's answers to queries go (as terminal input);
    // without it they are dropped.
    void on_answer(std::function<void(std::string_view)> answer) { answer_ = std::move(answer); }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Positions are 0-based; off-screen reads give a blank cell.
    ShownCell cell(int col, int row) const;
    ShownScreen shown() const;
    int cursor_col() const;
    int cursor_row() const;
    bool cursor_visible() const { return cursor_visible_; }
    CursorShape cursor_shape() const { return cursor_shape_; }
    bool cursor_blinks() const { return cursor_blink_; }
    bool alternate_screen() const { return alternate_screen_; }
    int bells() const { return bells_; }

  private:
    friend struct VtermScreenCallbacks; // libvterm's callbacks fill the fields below

    int columns_, rows_;
    VTerm *vterm_ = nullptr;
    VTermScreen *screen_ = nullptr;
    std::function<void(std::string_view)> answer_;
    bool cursor_visible_ = true;
    bool cursor_blink_ = true;
    CursorShape cursor_shape_ = CursorShape::kBlock;
    bool alternate_screen_ = false;
    int bells_ = 0;
};

#endif
