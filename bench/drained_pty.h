// A pseudo-terminal of 80 x 25 whose other side a thread drains and counts,
// as the sink a terminal front end writes into during a benchmark. On
// request it also feeds what arrives to a terminal emulator (libvterm), so
// that a benchmark can check what the terminal shows before it times.
#ifndef TEXTWIN_BENCH_DRAINED_PTY_H
#define TEXTWIN_BENCH_DRAINED_PTY_H

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

struct VTerm;

// One cell as the terminal shows it: glyph, colours (palette index, -1 for
// the default) and attributes.
struct ShownCell {
    char32_t ch = 0;
    int foreground = -1, background = -1;
    bool bold = false, underline = false, blink = false, reverse = false;
    bool operator==(const ShownCell &) const = default;
};

// What the terminal shows, row by row, and where its cursor is.
struct ShownScreen {
    std::vector<ShownCell> cells;
    int cursor_col = 0, cursor_row = 0;
    bool cursor_visible = true;
    bool operator==(const ShownScreen &) const = default;
};

class DrainedPty {
  public:
    // keep_screen: feed the output to a terminal emulator until
    // stop_keeping_screen().
    explicit DrainedPty(bool keep_screen = false);
    ~DrainedPty();
    DrainedPty(const DrainedPty &) = delete;
    DrainedPty &operator=(const DrainedPty &) = delete;

    // The terminal side, for the program under test to write to.
    int slave() const { return slave_; }

    // The bytes that reached the other side so far, once all written
    // before this call have arrived.
    size_t bytes_so_far();

    // What the emulator shows, once everything written so far has arrived.
    ShownScreen shown();
    // The emulator is not needed any more: the drain only counts.
    void stop_keeping_screen();

  private:
    void drain();

    int master_ = -1, slave_ = -1;
    std::thread drain_;
    std::mutex mutex_;
    std::condition_variable seen_;
    size_t bytes_ = 0;
    int markers_seen_ = 0;
    VTerm *vterm_ = nullptr; // while the screen is kept
    bool cursor_visible_ = true;
};

#endif
