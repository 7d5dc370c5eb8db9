// Fuzz target: the SGR mouse report decoder under any bytes. Whatever it
// finds, the verdict holds for every prefix (a report or a malformed
// sequence is incomplete until its last byte), a report decodes the same
// from its own bytes alone, its fields stay in range, and a report encoded
// from the input decodes back to what was encoded.
//
// Input: byte 0 even: the rest is the stream, decoded report by report as
// a reader would (skipping a byte where none starts); odd: the next bytes
// make one report to encode (button field, column, row, press or release).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        decode_stream(rest);
    } else {
        round_trip(rest);
    }
    return 0;
}
