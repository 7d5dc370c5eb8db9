// A keystroke's round trip: a key written to a pseudo-terminal, the program
// behind it reads it, and its echo read back, for a raw echo (read, write
// back) and for a window program on the terminal front end (the key typed
// into a window, the terminal brought up to date). Each iteration times
// both, one after the other (which goes first alternates), behind
// pseudo-terminals of the same size;
// time_ratio is textwin / raw echo. The time column is textwin's.
#include <benchmark/benchmark.h>

#include <string_view>

#include "program_behind_pty.h"

namespace {

// Types key and waits for its echo; the seconds that took, or a negative
// number when it never came.
double round_trip(ProgramBehindPty &program, const char &key) {
    const std::string_view typed(&key, 1);
    return program.round_trip(typed, typed);
}

void BM_KeystrokeRoundTrip(benchmark::State &state) {
    ProgramBehindPty raw(KEYSTROKE_ECHO_PROGRAM, "raw"), textwin(KEYSTROKE_ECHO_PROGRAM, "textwin");
    // The first key also waits until each program has drawn its screen.
    if (!raw.ok() || !textwin.ok() || round_trip(raw, 'x') < 0 || round_trip(textwin, 'x') < 0) {
        state.SkipWithError("the programs behind the pseudo-terminals did not answer");
        return;
    }
    double raw_seconds = 0, textwin_seconds = 0;
    int key = 0;
    for (auto _ : state) {
        // Which goes first alternates, so that neither pays for waking up.
        const bool raw_first = key % 2 == 0;
        const char typed = static_cast<char>('a' + key++ % 16);
        double raw_trip = raw_first ? round_trip(raw, typed) : 0;
        const double textwin_trip = round_trip(textwin, typed);
        if (!raw_first) {
            raw_trip = round_trip(raw, typed);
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
