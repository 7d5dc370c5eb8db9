// A program of the side-by-side benchmarks run as its own process behind a
// drained pseudo-terminal of 80 x 25 (TERM xterm-256color, locale C.UTF-8),
// the pseudo-terminal its controlling terminal and its standard input,
// output and error. The benchmark drives it over two pipes: it sends the
// number of an iteration, the program runs that iteration's work, timing
// itself, and answers with the nanoseconds it took. In the first, untimed
// iteration the program may stop at checkpoints, where the benchmark looks
// at what its terminal shows before letting it go on, and it sends what its
// display shows at each and at the end.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_PROGRAM_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_PROGRAM_H

#include <sched.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drained_pty.h"
#include "shown_page.h"
#include "side_by_side_protocol.h"

class SideProgram {
  public:
    // Starts program with argument, and waits until it says it is ready.
    SideProgram(const char *program, const char *argument);
    // Tells the program to end, and waits for it.
    ~SideProgram();
    SideProgram(const SideProgram &) = delete;
    SideProgram &operator=(const SideProgram &) = delete;

    bool ok() const { return ready_; }
    // Runs iteration number iteration; checkpoint() is called at each of
    // the program's checkpoints. The seconds the work took, or a negative
    // number when the program did not answer.
    double run(int iteration, const std::function<void()> &checkpoint = {});

    DrainedPty &pty() { return pty_; }
    pid_t pid() const { return pid_; }

    // The pages the program's display showed in its first run, at each
    // checkpoint and at the end.
    const std::vector<ShownPage> &pages() const { return pages_; }
    // Empty when shown, what the terminal showed at checkpoint at (the last:
    // at the end), is pages()[at] as the front end must draw it for
    // xterm-256color; else the first difference.
    std::string terminal_mismatch(size_t at, const ShownScreen &shown) const;

  private:
    bool send(int32_t command);
    bool answer(int64_t &value);
    bool receive_page();

    DrainedPty pty_;
    pid_t pid_ = -1;
    int command_ = -1, answer_ = -1; // our ends of the pipes
    bool ready_ = false;
    std::vector<ShownPage> pages_;
};

// While it lives, the calling thread and the program run on the CPU the
// thread is on now, and on it alone: the work of every side then runs on the
// same core, at the same clock, with the same caches, wherever the
// scheduler would have put a process woken from its pipe (the drains keep
// running on any CPU). At its end the thread may run anywhere again.
class SameCpu {
  public:
    explicit SameCpu(const SideProgram &program);
    ~SameCpu();
    SameCpu(const SameCpu &) = delete;
    SameCpu &operator=(const SameCpu &) = delete;

    bool ok() const { return ok_; }

  private:
    cpu_set_t before_{};
    bool ok_ = false;
};

#endif
