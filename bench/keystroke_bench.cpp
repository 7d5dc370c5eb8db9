// A keystroke's round trip: a key written to a pseudo-terminal, the program
// behind it reads it, and its echo read back, for a raw echo (read, write
// back) and for a window program on the terminal front end (the key typed
// into a window, the terminal brought up to date), behind
// pseudo-terminals of the same size.
//
// Keys come as typing brings them: each program gets one key every 3 ms.
// The two are interleaved key by key (a textwin key, an echo key, ...; which
// goes first alternates), 1000 keys each per run, so that both see the
// same machine and neither waits for the other's burst to end.
// time_ratio is textwin's median round trip / the raw echo's (medians, as
// the shared machine adds rare long stalls to either); mean_ratio the same
// of the means. The time column is textwin's.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "program_behind_pty.h"

namespace {

constexpr long kKeyIntervalNs = 3'000'000;
constexpr int kKeys = 1000;

// Types key and waits for its echo; the seconds that took, or a negative
// number when it never came.
double round_trip(ProgramBehindPty &program, const char &key) {
    const std::string_view typed(&key, 1);
    return program.round_trip(typed, typed);
}

double median(std::vector<double> &values) {
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Sleeps until at, then moves at on by one key's interval.
void wait_for_next_key(timespec &at) {
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
    at.tv_nsec += kKeyIntervalNs;
    if (at.tv_nsec >= 1'000'000'000) {
        at.tv_nsec -= 1'000'000'000;
        ++at.tv_sec;
    }
}

void BM_KeystrokeRoundTrip(benchmark::State &state) {
    ProgramBehindPty raw(KEYSTROKE_ECHO_PROGRAM, "raw"), textwin(KEYSTROKE_ECHO_PROGRAM, "textwin");
    // The first key also waits until each program has drawn its screen.
    if (!raw.ok() || !textwin.ok() || round_trip(raw, 'x') < 0 || round_trip(textwin, 'x') < 0) {
        state.SkipWithError("the programs behind the pseudo-terminals did not answer");
        return;
    }
    double raw_seconds = 0, textwin_seconds = 0;
    std::vector<double> raw_trips, textwin_trips;
    int key = 0;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (auto _ : state) {
        // One key to each program per interval, the second half an interval
        // after the first; which goes first alternates.
        const bool raw_first = key % 2 == 0;
        const char typed = static_cast<char>('a' + key++ % 16);
        wait_for_next_key(next);
        const double first = round_trip(raw_first ? raw : textwin, typed);
        timespec half = next;
        half.tv_nsec -= kKeyIntervalNs / 2;
        if (half.tv_nsec < 0) {
            half.tv_nsec += 1'000'000'000;
            --half.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &half, nullptr) != 0) {
        }
        const double second = round_trip(raw_first ? textwin : raw, typed);
        if (first < 0 || second < 0) {
            state.SkipWithError("a key was not echoed");
            return;
        }
        const double raw_trip = raw_first ? first : second;
        const double textwin_trip = raw_first ? second : first;
        raw_seconds += raw_trip;
        textwin_seconds += textwin_trip;
        raw_trips.push_back(raw_trip);
        textwin_trips.push_back(textwin_trip);
        state.SetIterationTime(textwin_trip);
    }
    const double keys = static_cast<double>(state.iterations());
    state.counters["keys"] = keys;
    const double raw_median = median(raw_trips), textwin_median = median(textwin_trips);
    state.counters["raw_us"] = raw_median * 1e6;
    state.counters["textwin_us"] = textwin_median * 1e6;
    state.counters["time_ratio"] = textwin_median / raw_median;
    state.counters["mean_ratio"] = textwin_seconds / raw_seconds;
}
BENCHMARK(BM_KeystrokeRoundTrip)->UseManualTime()->Iterations(kKeys);

} // namespace
