// Fuzz target: any byte stream, in any split into reads and with the Esc
// timeout striking anywhere, decodes into keystrokes with every byte fed
// accounted for by exactly one key, never more than kMaxKeySequence bytes
// held, and, without timeouts, the same keys whatever the split. The decoder
// runs with no key list, with the key list of a real terminal description
// (xterm-256color, screen, tmux-256color, rxvt-unicode, linux, vt220, from
// the machine's terminfo), or with a random key list taken from the input;
// a stream made of a real terminal's own key sequences decodes to exactly
// the keystrokes its description gives them; and typing with what terminals
// send unasked or in reply mixed in (strings to BEL or ST, mouse reports,
// position, attribute and mode reports) decodes to exactly the typing.
//
// Input: byte 0 chooses how the stream is cut into reads and where the
// timeout strikes; byte 1 (modulo 16) the key list and the stream:
//   0-5    a real terminal's keys, the rest of the input as the stream
//   6-11   a real terminal's keys, each further byte picking one of them
//   12     no key list, the rest as the stream
//   13-14  a random key list (a count byte, then per key a length byte, its
//          bytes and two keystroke bytes), then the rest as the stream
//   15     xterm's keys; each further byte below 0xC0 types a key, one from
//          0xC0 up a terminal's reply, shaped by the bytes after it
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

// A key typed: printable ASCII, Enter, Tab, Backspace, a few characters
// of code page 437 in UTF-8, the cursor keys and F5.
std::string typed_key(uint8_t pick) {
    static const char *const kKeys[] = {"\r",     "\t",     "\x7f",     "\xc3\xbc", "\xe2\x94\x8c",
                                        "\x1b[A", "\x1bOB", "\x1b[15~", "\x1b[1;5D"};
    if (pick < 95) {
        return std::string(1, static_cast<char>(' ' + pick));
    }
    return kKeys[(pick - 95) % std::size(kKeys)];
}

// A byte of a string's payload: anything but BEL and ESC, which end it.
char payload_byte(uint8_t b) {
    return b == 0x07 || b == 0x1B ? 'x' : static_cast<char>(b);
}

std::string number(std::string_view &data, int low, int high) {
    const int value = data.empty() ? low : low + static_cast<uint8_t>(data[0]) % (high - low + 1);
    if (!data.empty()) {
        data.remove_prefix(1);
    }
    return std::to_string(value);
}

// One reply or string a terminal sends, of the kind kind picks, shaped by
// the front of data, which it consumes.
std::string terminal_reply(uint8_t kind, std::string_view &data) {
    const auto take = [&]() -> uint8_t {
        if (data.empty()) {
            return 0;
        }
        const auto b = static_cast<uint8_t>(data[0]);
        data.remove_prefix(1);
        return b;
    };
    const auto terminator = [&]() { return take() % 2 == 0 ? std::string("\x07") : "\x1b\\"; };
    const auto payload = [&](size_t most) {
        std::string text;
        const size_t length = take() * most / 256;
        for (size_t i = 0; i < length && !data.empty(); ++i) {
            text += payload_byte(take());
        }
        return text;
    };
    static const char kIntroducers[] = {']', 'P', '_', '^', 'X'};
    switch (kind % 10) {
    case 0:
        return "\x1b]11;rgb:" + number(data, 0, 65535) + "/" + number(data, 0, 65535) + "/" +
               number(data, 0, 65535) + terminator();
    case 1: { // a string of any kind, up to several times the decoder's limit
        std::string text = "\x1b";
        text += kIntroducers[take() % std::size(kIntroducers)];
        text += payload(4 * kMaxKeySequence);
        return text + terminator();
    }
    case 2:
        return "\x1bP1$r" + payload(40) + "\x1b\\";
    case 3: { // X10 mouse report: button, column and row bytes from 32 up
        std::string text = "\x1b[M";
        for (int i = 0; i < 3; ++i) {
            text += static_cast<char>(32 + take() % 224);
        }
        return text;
    }
    case 4:
        return "\x1b[<" + number(data, 0, 127) + ";" + number(data, 1, 300) + ";" +
               number(data, 1, 100) + (take() % 2 == 0 ? "M" : "m");
    case 5: // a cursor position report, not row 1 (where F3 with a modifier looks alike)
        return "\x1b[" + number(data, 2, 100) + ";" + number(data, 1, 300) + "R";
    case 6:
        return take() % 2 == 0 ? "\x1b[?64;1;2;6;22c" : "\x1b[>41;354;0c";
    case 7:
        return "\x1b[?" + number(data, 1, 2100) + ";" + number(data, 0, 4) + "$y";
    case 8:
        return take() % 2 == 0 ? "\x1b[I" : "\x1b[O";
    default:
        return "\x1b[0n";
    }
}

// The keystrokes of stream fed at once (cut_seed nothing) or in reads of
// up to 300 bytes.
std::vector<uint16_t> decoded_keystrokes(const std::vector<KeySequence> &keys,
                                         std::string_view stream, std::optional<uint8_t> cut_seed) {
    KeyDecoder decoder(keys);
    std::vector<KeyEvent> decoded;
    uint32_t cut = cut_seed.value_or(0) * 2654435761u + 1;
    for (size_t at = 0; at < stream.size();) {
        cut = cut * 1103515245u + 12345u;
        const size_t length = cut_seed.has_value() ? 1 + (cut >> 16) % 300 : stream.size();
        const std::string_view read = stream.substr(at, length);
        decoder.feed(read, decoded);
        at += read.size();
    }
    decoder.flush(decoded);
    return keystrokes_of(decoded);
}

// Typing with terminal replies between its keys decodes to the typing
// alone, fed at once or in reads of any size.
void check_replies_are_not_typing(uint8_t cut_seed, const std::vector<KeySequence> &keys,
                                  std::string_view data) {
    std::string typing, stream;
    while (!data.empty()) {
        const auto pick = static_cast<uint8_t>(data[0]);
        data.remove_prefix(1);
        if (pick < 0xC0) {
            const std::string key = typed_key(pick);
            typing += key;
            stream += key;
        } else {
            stream += terminal_reply(pick, data);
        }
    }
    const std::vector<uint16_t> expected = decoded_keystrokes(keys, typing, std::nullopt);
    check(decoded_keystrokes(keys, stream, std::nullopt) == expected,
          "terminal replies mixed into typing decode to other keys");
    check(decoded_keystrokes(keys, stream, cut_seed) == expected,
          "terminal replies mixed into typing, split into reads, decode to other keys");
    decode_in_every_way(cut_seed, keys, stream);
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
    } else if (choice == 15) {
        check_replies_are_not_typing(cut_seed, described_keys[0], rest);
    } else {
        const std::vector<KeySequence> keys = random_keys(rest);
        decode_in_every_way(cut_seed, keys, rest);
    }
    return 0;
}
