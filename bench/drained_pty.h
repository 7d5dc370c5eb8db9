// A pseudo-terminal of 80 x 25 whose other side a thread drains and counts,
// as the sink a terminal front end writes into during a benchmark. On
// request it also feeds what arrives to the tests' terminal emulator
// (libvterm), so that a benchmark can check what the terminal shows before
// it times.
#ifndef TEXTWIN_BENCH_DRAINED_PTY_H
#define TEXTWIN_BENCH_DRAINED_PTY_H

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "vterm_screen.h"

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
    std::unique_ptr<VtermScreen> screen_; // while the screen is kept
};

#endif
