// Fuzz target: any byte stream, in any split into reads and with the Esc
// timeout striking anywhere, decodes into keystrokes with every byte fed
// accounted for by exactly one key, never more than kMaxKeySequence bytes
// held, and, without timeouts, the same keys whatever the split. The decoder
// runs with no key list, with the key list of a real terminal description
// (xterm-256color, screen, tmux-256color, rxvt-unicode, linux, vt220, from
// the machine's terminfo), or with a random key list taken from the input;
// a stream made of a real terminal's own key sequences decodes to exactly
// the keystrokes its description gives them.
//
// Input: byte 0 chooses how the stream is cut into reads and where the
// timeout strikes; byte 1 (modulo 16) the key list and the stream:
//   0-5    a real terminal's keys, the rest of the input as the stream
//   6-11   a real terminal's keys, each further byte picking one of them
//   12     no key list, the rest as the stream
//   13-15  a random key list (a count byte, then per key a length byte, its
//          bytes and two keystroke bytes), then the rest as the stream
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/terminfo.h"

// Last: term.h defines macros with common names (columns, lines).
#include <curses.h>
#include <term.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

constexpr const char *kTerminals[] = {"xterm-256color", "screen", "tmux-256color",
                                      "rxvt-unicode",   "linux",  "vt220"};
constexpr size_t kTerminalCount = std::size(kTerminals);

// The key list of each terminal's description; empty where it is missing.
std::vector<KeySequence> described_keys[kTerminalCount];

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "key_decoder_fuzz: %s\n", what);
        std::abort();
    }
}

void check_keys(const std::vector<KeyEvent> &keys, std::string_view input) {
    std::string consumed;
    for (const KeyEvent &key : keys) {
        check(!key.bytes.empty(), "a key made of no bytes");
        check(key.keystroke == 0 || key.bytes.size() <= kMaxKeySequence,
              "a key longer than any sequence a terminal sends");
        consumed += key.bytes;
    }
    check(consumed == input, "the keys' bytes differ from the bytes fed");
}

std::vector<uint16_t> keystrokes_of(const std::vector<KeyEvent> &keys) {
    std::vector<uint16_t> keystrokes;
    for (const KeyEvent &key : keys) {
        if (key.keystroke != 0) {
            keystrokes.push_back(key.keystroke);
        }
    }
    return keystrokes;
}

// A key list from the front of data, which it consumes.
std::vector<KeySequence> random_keys(std::string_view &data) {
    std::vector<KeySequence> keys;
    if (data.empty()) {
        return keys;
    }
    const size_t count = static_cast<uint8_t>(data[0]) % 9;
    data.remove_prefix(1);
    for (size_t i = 0; i < count && data.size() >= 1; ++i) {
        // Lengths up to a little past the limit, which the decoder leaves out.
        const size_t length = static_cast<uint8_t>(data[0]) % (kMaxKeySequence + 8);
        data.remove_prefix(1);
        if (data.size() < length + 2) {
            break;
        }
        const std::string bytes(data.substr(0, length));
        const auto keystroke = static_cast<uint16_t>(static_cast<uint8_t>(data[length]) << 8 |
                                                     static_cast<uint8_t>(data[length + 1]));
        data.remove_prefix(length + 2);
        keys.push_back({bytes, keystroke});
    }
    return keys;
}

void decode_in_every_way(uint8_t cut_seed, const std::vector<KeySequence> &keys,
                         std::string_view input) {
    uint32_t cut = cut_seed * 2654435761u + 1;
    KeyDecoder whole(keys);
    std::vector<KeyEvent> at_once;
    whole.feed(input, at_once);
    check(whole.held() <= kMaxKeySequence, "more held than one sequence");
    whole.flush(at_once);
    check(!whole.waiting(), "bytes held after a flush");
    check_keys(at_once, input);

    KeyDecoder split(keys);
    KeyDecoder timed(keys);
    std::vector<KeyEvent> in_reads;
    std::vector<KeyEvent> with_timeouts;
    for (size_t at = 0; at < input.size();) {
        cut = cut * 1103515245u + 12345u;
        const size_t length = 1 + (cut >> 16) % 12;
        const std::string_view read = input.substr(at, length);
        split.feed(read, in_reads);
        timed.feed(read, with_timeouts);
        check(split.held() <= kMaxKeySequence && timed.held() <= kMaxKeySequence,
              "more held than one sequence");
        if ((cut >> 8) % 4 == 0) {
            timed.flush(with_timeouts);
        }
        at += read.size();
    }
    split.flush(in_reads);
    timed.flush(with_timeouts);
    check_keys(in_reads, input);
    check_keys(with_timeouts, input);
    check(keystrokes_of(in_reads) == keystrokes_of(at_once),
          "the split into reads changed the keys");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    for (size_t i = 0; i < kTerminalCount; ++i) {
        int error = 0;
        if (setupterm(kTerminals[i], STDERR_FILENO, &error) != OK) {
            std::fprintf(stderr, "key_decoder_fuzz: no terminfo description of %s\n",
                         kTerminals[i]);
            continue;
        }
        described_keys[i] = terminfo_key_sequences();
        del_curterm(cur_term);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint8_t cut_seed = data[0];
    const unsigned choice = data[1] % 16;
    std::string_view rest(reinterpret_cast<const char *>(data + 2), size - 2);

    if (choice < kTerminalCount) {
        decode_in_every_way(cut_seed, described_keys[choice], rest);
    } else if (choice < 2 * kTerminalCount) {
        const std::vector<KeySequence> &keys = described_keys[choice - kTerminalCount];
        if (keys.empty()) {
            return 0;
        }
        std::string stream;
        std::vector<uint16_t> expected;
        for (const char pick : rest) {
            const KeySequence &key = keys[static_cast<uint8_t>(pick) % keys.size()];
            stream += key.bytes;
            expected.push_back(key.keystroke);
        }
        KeyDecoder decoder(keys);
        std::vector<KeyEvent> decoded;
        decoder.feed(stream, decoded);
        decoder.flush(decoded);
        check(keystrokes_of(decoded) == expected,
              "a terminal's own key sequences decode to other keys");
        decode_in_every_way(cut_seed, keys, stream);
    } else if (choice == 2 * kTerminalCount) {
        decode_in_every_way(cut_seed, {}, rest);
    } else {
        const std::vector<KeySequence> keys = random_keys(rest);
        decode_in_every_way(cut_seed, keys, rest);
    }
    return 0;
}
