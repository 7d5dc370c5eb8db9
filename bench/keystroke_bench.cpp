// A keystroke's round trip: a key written to a pseudo-terminal, the program
// behind it reads it, and its echo read back, for a raw echo (read, write
// back) and for a window program on the terminal front end (the key typed
// into a window, the terminal brought up to date). Each iteration times
// both, one after the other (which goes first alternates), behind
// pseudo-terminals of the same size;
// time_ratio is textwin / raw echo. The time column is textwin's.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// A program behind a pseudo-terminal of 80 x 25, TERM xterm-256color,
// locale C.UTF-8.
class Behind {
  public:
    explicit Behind(const char *mode) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(KEYSTROKE_ECHO_PROGRAM, KEYSTROKE_ECHO_PROGRAM, mode, nullptr);
            _exit(127);
        }
    }
    ~Behind() {
        if (pid_ > 0) {
            type('q');
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (master_ >= 0) {
            close(master_);
        }
    }
    Behind(const Behind &) = delete;
    Behind &operator=(const Behind &) = delete;

    bool ok() const { return pid_ > 0; }

    bool type(char key) { return write(master_, &key, 1) == 1; }
    // Reads until key shows up in the output; false after a second
    // without it.
    bool wait_for(char key) {
        char bytes[4096];
        while (true) {
            pollfd fd{master_, POLLIN, 0};
            if (poll(&fd, 1, 1000) <= 0) {
                return false;
            }
            const ssize_t count = read(master_, bytes, sizeof bytes);
            if (count <= 0) {
                return false;
            }
            if (std::string_view(bytes, static_cast<size_t>(count)).find(key) !=
                std::string_view::npos) {
                return true;
            }
        }
    }
    // Types key and waits for its echo; the seconds that took, or a
    // negative number when it never came.
    double round_trip(char key) {
        const auto start = std::chrono::steady_clock::now();
        if (!type(key) || !wait_for(key)) {
            return -1;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

  private:
    pid_t pid_ = -1;
    int master_ = -1;
};

void BM_KeystrokeRoundTrip(benchmark::State &state) {
    Behind raw("raw"), textwin("textwin");
    // The first key also waits until each program has drawn its screen.
    if (!raw.ok() || !textwin.ok() || raw.round_trip('x') < 0 || textwin.round_trip('x') < 0) {
        state.SkipWithError("the programs behind the pseudo-terminals did not answer");
        return;
    }
    double raw_seconds = 0, textwin_seconds = 0;
    int key = 0;
    for (auto _ : state) {
        // Which goes first alternates, so that neither pays for waking up.
        const bool raw_first = key % 2 == 0;
        const char typed = static_cast<char>('a' + key++ % 16);
        double raw_trip = raw_first ? raw.round_trip(typed) : 0;
        const double textwin_trip = textwin.round_trip(typed);
        if (!raw_first) {
            raw_trip = raw.round_trip(typed);
        }
        if (raw_trip < 0 || textwin_trip < 0) {
            state.SkipWithError("a key was not echoed");
            return;
        }
        raw_seconds += raw_trip;
        textwin_seconds += textwin_trip;
        state.SetIterationTime(textwin_trip);
    }
    const double keys = static_cast<double>(state.iterations());
    state.counters["raw_us"] = raw_seconds * 1e6 / keys;
    state.counters["textwin_us"] = textwin_seconds * 1e6 / keys;
    state.counters["time_ratio"] = textwin_seconds / raw_seconds;
}
BENCHMARK(BM_KeystrokeRoundTrip)->UseManualTime();

} // namespace
