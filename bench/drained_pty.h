// A pseudo-terminal of 80 x 25 whose other side a thread drains and counts,
// as the sink a terminal front end writes into during a benchmark.
#ifndef TEXTWIN_BENCH_DRAINED_PTY_H
#define TEXTWIN_BENCH_DRAINED_PTY_H

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class DrainedPty {
  public:
    DrainedPty();
    ~DrainedPty();
    DrainedPty(const DrainedPty &) = delete;
    DrainedPty &operator=(const DrainedPty &) = delete;

    // The terminal side, for the program under test to write to.
    int slave() const { return slave_; }

    // The bytes that reached the other side so far, once all written
    // before this call have arrived.
    size_t bytes_so_far();

  private:
    void drain();

    int master_ = -1, slave_ = -1;
    std::thread drain_;
    std::mutex mutex_;
    std::condition_variable seen_;
    size_t bytes_ = 0;
    int markers_seen_ = 0;
};

#endif
