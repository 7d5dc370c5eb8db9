// A click's round trip beside a keystroke's, on the same program: the bytes
// xterm sends for a left click (an SGR press and release) or for a key are
// written to a pseudo-terminal, the program behind it (click_echo) takes
// them through the mouse or keyboard services and writes a glyph into a
// window, and the glyph is read back from the terminal's output. Each
// iteration times one of each, alternating which goes first; time_ratio is
// click / key. The time column is the click's.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "program_behind_pty.h"

namespace {

// The glyphs click_echo writes, in UTF-8: the faces for keys, the heart and
// the diamond for clicks at even and odd columns.
constexpr std::string_view kFace[2] = {"\u263a", "\u263b"};
constexpr std::string_view kSuit[2] = {"\u2665", "\u2666"};

void BM_ClickBesideKeystroke(benchmark::State &state) {
    ProgramBehindPty program(CLICK_ECHO_PROGRAM);
    if (!program.ok() || !program.wait_for("\x1b[?1006h") ||
        program.round_trip("a", kFace[0]) < 0) {
        state.SkipWithError("the program behind the pseudo-terminal did not answer");
        return;
    }
    double key_seconds = 0, click_seconds = 0;
    int n = 0;
    for (auto _ : state) {
        const int which = n % 2;
        // Columns 11 and 12 of the report are cells 10 and 11: even, odd.
        const std::string click = "\x1b[<0;" + std::to_string(11 + which) + ";5M\x1b[<0;" +
                                  std::to_string(11 + which) + ";5m";
        const std::string key(1, which == 0 ? 'b' : 'a');
        const bool click_first = (n / 2) % 2 == 0;
        double key_trip = click_first ? 0 : program.round_trip(key, kFace[1 - which]);
        const double click_trip = program.round_trip(click, kSuit[which]);
        if (click_first) {
            key_trip = program.round_trip(key, kFace[1 - which]);
        }
        ++n;
        if (key_trip < 0 || click_trip < 0) {
            state.SkipWithError("a key or a click was not answered");
            return;
        }
        key_seconds += key_trip;
        click_seconds += click_trip;
        state.SetIterationTime(click_trip);
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["key_us"] = key_seconds * 1e6 / count;
    state.counters["click_us"] = click_seconds * 1e6 / count;
    state.counters["time_ratio"] = click_seconds / key_seconds;
}
BENCHMARK(BM_ClickBesideKeystroke)->UseManualTime();

} // namespace
