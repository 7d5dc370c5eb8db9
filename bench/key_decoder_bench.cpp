// The key decoder on hostile and on ordinary input, fed in the 256-byte
// reads the console makes, with xterm-256color's key descriptions as the
// console gives them: an unterminated escape sequence (ESC [ and then
// megabytes of digits) must cost time in proportion to its length, as
// ordinary typing does.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/terminfo.h"

using namespace textwin::detail;

namespace {

constexpr size_t kRead = 256;

// The terminal's own key descriptions, as the console hands them over.
const std::vector<KeySequence> &terminal_keys() {
    static const std::vector<KeySequence> keys = [] {
        TerminalCaps caps;
        return load_terminal_caps("xterm-256color", -1, caps) ? caps.keys
                                                              : std::vector<KeySequence>{};
    }();
    return keys;
}

void feed_in_reads(const std::string &input) {
    KeyDecoder decoder(terminal_keys());
    std::vector<KeyEvent> keys;
    for (size_t at = 0; at < input.size(); at += kRead) {
        decoder.feed(std::string_view(input).substr(at, kRead), keys);
        keys.clear();
    }
    decoder.flush(keys);
    benchmark::DoNotOptimize(keys.data());
}

void BM_UnterminatedSequence(benchmark::State &state) {
    if (terminal_keys().empty()) {
        state.SkipWithError("no key descriptions for xterm-256color");
        return;
    }
    const std::string input = "\x1b[" + std::string(static_cast<size_t>(state.range(0)), '1');
    for (auto _ : state) {
        feed_in_reads(input);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_UnterminatedSequence)
    ->RangeMultiplier(2)
    ->Range(1 << 20, 8 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_TypedText(benchmark::State &state) {
    if (terminal_keys().empty()) {
        state.SkipWithError("no key descriptions for xterm-256color");
        return;
    }
    std::string input;
    while (input.size() < static_cast<size_t>(state.range(0))) {
        input += "Hello, world \x1b[A\x1b[1;5D\xc3\xbc";
    }
    for (auto _ : state) {
        feed_in_reads(input);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_TypedText)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
