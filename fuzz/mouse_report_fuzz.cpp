// Fuzz target: the SGR mouse report decoder under any bytes. Whatever it
// finds, the verdict holds for every prefix (a report or a malformed
// sequence is incomplete until its last byte), a report decodes the same
// from its own bytes alone, its fields stay in range, and a report encoded
// from the input decodes back to what was encoded.
//
// Mixed into key input, through the key decoder in any split into reads,
// every report comes out as that report and every key as that key, with
// every byte accounted for once.
//
// Input: byte 0 modulo 3: 0, the rest is the stream, decoded report by
// report as a reader would (skipping a byte where none starts); 1, the next
// bytes make one report to encode (button field, column, row, press or
// release); 2, the next byte chooses the split into reads and each further
// group of bytes a key or a report of the stream.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/mouse_report.h"

using namespace textwin::detail;
using Result = SgrMouseParse::Result;
using Action = MouseReport::Action;

namespace {

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "mouse_report_fuzz: %s\n", what);
        std::abort();
    }
}

void check_report(const MouseReport &r) {
    check(r.button >= -1 && r.button <= 2, "a button the PC lacks");
    check(r.col >= 0 && r.col < 65535 && r.row >= 0 && r.row < 65535, "a position out of range");
    check((r.wheel != 0) == (r.action == Action::kWheel), "a wheel step on no wheel report");
    check(r.wheel >= -1 && r.wheel <= 1, "more than one wheel step");
    check(r.action != Action::kPress || r.button >= 0, "a press of no button");
}

// Checks the verdict at the start of bytes; returns the bytes it accounts for.
size_t check_one(std::string_view bytes) {
    const SgrMouseParse parse = parse_sgr_mouse(bytes);
    check(parse.used <= bytes.size(), "more used than there is");
    switch (parse.result) {
    case Result::kNotReport:
    case Result::kIncomplete:
        check(parse.used == 0, "bytes used without a report");
        return 0;
    case Result::kReport: {
        check(parse.used > kSgrMouseIntroducer.size(), "a report shorter than its introducer");
        check_report(parse.report);
        const SgrMouseParse alone = parse_sgr_mouse(bytes.substr(0, parse.used));
        check(alone.result == Result::kReport && alone.used == parse.used &&
                  alone.report == parse.report,
              "a report decodes otherwise from its own bytes");
        break;
    }
    case Result::kMalformed:
        check(parse.used >= kSgrMouseIntroducer.size(), "a malformed sequence before ESC [ <");
        break;
    }
    for (size_t n = 1; n < parse.used; ++n) {
        check(parse_sgr_mouse(bytes.substr(0, n)).result == Result::kIncomplete,
              "a prefix of a sequence is not incomplete");
    }
    return parse.used;
}

void decode_stream(std::string_view stream) {
    while (!stream.empty()) {
        const size_t used = check_one(stream);
        stream.remove_prefix(used == 0 ? 1 : used);
    }
}

void round_trip(std::string_view data) {
    if (data.size() < 5) {
        return;
    }
    const int field = static_cast<uint8_t>(data[0]) & 0x7F;
    const int col = (static_cast<uint8_t>(data[1]) << 8 | static_cast<uint8_t>(data[2])) % 65534;
    const int row = static_cast<uint8_t>(data[3]);
    const bool release = (data[4] & 1) != 0;
    const std::string bytes = std::string(kSgrMouseIntroducer) + std::to_string(field) + ";" +
                              std::to_string(col + 1) + ";" + std::to_string(row + 1) +
                              (release ? "m" : "M");
    const SgrMouseParse parse = parse_sgr_mouse(bytes);
    check(parse.result == Result::kReport && parse.used == bytes.size(),
          "an encoded report is not decoded whole");
    check_report(parse.report);
    check(parse.report.col == col && parse.report.row == row, "the position changed");
    check(parse.report.shift == ((field & 4) != 0) && parse.report.alt == ((field & 8) != 0) &&
              parse.report.ctrl == ((field & 16) != 0),
          "the modifiers changed");
    const bool wheel = (field & 0x40) != 0;
    const bool motion = !wheel && (field & 0x20) != 0;
    const int low = field & 3;
    if (wheel && !release && low < 2) {
        check(parse.report.action == Action::kWheel, "a wheel step decoded as something else");
    } else if (motion) {
        check(parse.report.action == Action::kMotion, "a motion decoded as something else");
    } else if (!wheel && release) {
        check(parse.report.action == Action::kRelease, "a release decoded as something else");
    } else if (!wheel && low != 3) {
        check(parse.report.action == Action::kPress, "a press decoded as something else");
    }
}

// Keys whose bytes never run into the next key's.
struct Key {
    std::string_view bytes;
    uint16_t keystroke;
};
constexpr Key kKeys[] = {
    {"a", 0x1E61},      {"Z", 0x2C5A},         {"\r", 0x1C0D},   {"\x1b[A", 0x4800},
    {"\x1bOP", 0x3B00}, {"\x1b[1;5D", 0x7300}, {"\x7f", 0x0E08}, {"\xc3\xbc", 0x0081},
};

void mixed_into_keys(std::string_view data) {
    if (data.empty()) {
        return;
    }
    uint32_t cut = static_cast<uint8_t>(data[0]) * 2654435761u + 1;
    data.remove_prefix(1);
    std::string stream;
    std::vector<uint16_t> keys;
    std::vector<MouseReport> reports;
    while (!data.empty()) {
        const auto pick = static_cast<uint8_t>(data[0]);
        data.remove_prefix(1);
        if (pick % 2 == 0 || data.size() < 4) {
            const Key &key = kKeys[pick / 2 % std::size(kKeys)];
            stream += key.bytes;
            keys.push_back(key.keystroke);
            continue;
        }
        const std::string report =
            std::string(kSgrMouseIntroducer) + std::to_string(static_cast<uint8_t>(data[0])) + ";" +
            std::to_string(static_cast<uint8_t>(data[1]) * 40) + ";" +
            std::to_string(static_cast<uint8_t>(data[2])) + ((data[3] & 1) != 0 ? "m" : "M");
        data.remove_prefix(4);
        stream += report;
        reports.push_back(parse_sgr_mouse(report).report);
    }
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    for (size_t at = 0; at < stream.size();) {
        cut = cut * 1103515245u + 12345u;
        const size_t length = 1 + (cut >> 16) % 16;
        decoder.feed(std::string_view(stream).substr(at, length), out);
        at += length;
    }
    decoder.flush(out);
    std::string consumed;
    std::vector<uint16_t> decoded_keys;
    std::vector<MouseReport> decoded_reports;
    for (const KeyEvent &event : out) {
        consumed += event.bytes;
        if (event.mouse) {
            check(event.keystroke == 0, "a report that is also a key");
            decoded_reports.push_back(*event.mouse);
        } else if (event.keystroke != 0) {
            decoded_keys.push_back(event.keystroke);
        }
    }
    check(consumed == stream, "the events' bytes differ from the bytes fed");
    check(decoded_keys == keys, "the keys between the reports changed");
    check(decoded_reports == reports, "the reports among the keys changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        decode_stream(rest);
        break;
    case 1:
        round_trip(rest);
        break;
    default:
        mixed_into_keys(rest);
        break;
    }
    return 0;
}
