// A program behind a pseudo-terminal of 80 x 25 (TERM xterm-256color,
// locale C.UTF-8), for the round-trip benchmarks: bytes written as a
// terminal would send them, the program's answer read back from its output.
#ifndef TEXTWIN_BENCH_PROGRAM_BEHIND_PTY_H
#define TEXTWIN_BENCH_PROGRAM_BEHIND_PTY_H

#include <sys/types.h>

#include <string>
#include <string_view>

class ProgramBehindPty {
  public:
    // Starts program with argument (none where nullptr).
    explicit ProgramBehindPty(const char *program, const char *argument = nullptr);
    // Types q, then ends the program.
    ~ProgramBehindPty();
    ProgramBehindPty(const ProgramBehindPty &) = delete;
    ProgramBehindPty &operator=(const ProgramBehindPty &) = delete;

    bool ok() const { return pid_ > 0; }
    bool send(std::string_view bytes);
    // Reads until text shows up in the output; false after a second without it.
    bool wait_for(std::string_view text);
    // Sends bytes and waits for answer; the seconds that took, or -1.
    double round_trip(std::string_view bytes, std::string_view answer);

  private:
    pid_t pid_ = -1;
    int master_ = -1;
    std::string seen_; // the output read while waiting, kept to reuse its room
};

#endif
