/*
 * Recognises an SGR mouse report at the front of a byte run and turns its three numbers into an
 * action, a button and a zero-based cell. parse_sgr_mouse finds where the sequence ends,
 * read_numbers checks its parameters, and report_of interprets them. No state is kept between
 * calls, so after an incomplete result the caller must pass the same bytes again with more behind
 * them.
 */
#include "mouse_report.h"

#include <algorithm>

namespace textwin::detail {

namespace {

using Action = MouseReport::Action;

// Clamping after each digit keeps endless digits from overflowing, and the result fits the later
// casts to int.
constexpr long kSaturated = 65535;

// The button field's bits, as xterm encodes them.
constexpr int kButtonBits = 0x03;
constexpr int kShiftBit = 0x04;
constexpr int kAltBit = 0x08;
constexpr int kCtrlBit = 0x10;
constexpr int kMotionBit = 0x20;
constexpr int kWheelBit = 0x40;
constexpr int kExtraButtonBit = 0x80;
constexpr int kNoButton = 3;

bool parameter_byte(char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool intermediate_byte(char c) {
    return c >= 0x20 && c <= 0x2F;
}
bool final_byte(char c) {
    return c >= 0x40 && c <= 0x7E;
}

// Reads "n;n;n" from params into numbers; false for any other form.
bool read_numbers(std::string_view params, long (&numbers)[3]) {
    int index = 0;
    bool digits = false;
    numbers[0] = numbers[1] = numbers[2] = 0;
    for (const char c : params) {
        // A semicolon counts only after a digit, so "0;;3" fails, and index never passes 2.
        if (c >= '0' && c <= '9') {
            numbers[index] = std::min(numbers[index] * 10 + (c - '0'), kSaturated);
            digits = true;
        } else if (c == ';' && digits && index < 2) {
            ++index;
            digits = false;
        } else {
            return false;
        }
    }
    return digits && index == 2;
}

// xterm numbers its buttons left, middle, right.
int pc_button(int xterm_button) {
    // The table has no entry for kNoButton, so callers must rule out 3 first.
    static constexpr int kPcButton[3] = {0, 2, 1};
    return kPcButton[xterm_button];
}

// For example, 20;5;3 with a final M is 0x10 + 0x04 + button 0: a left press with Ctrl and Shift
// at column 4, row 2.
MouseReport report_of(long field, long col, long row, bool release) {
    MouseReport report;
    const int bits = static_cast<int>(field);
    const int button = bits & kButtonBits;
    report.col = static_cast<int>(std::max(col - 1, 0L));
    report.row = static_cast<int>(std::max(row - 1, 0L));
    report.shift = (bits & kShiftBit) != 0;
    report.alt = (bits & kAltBit) != 0;
    report.ctrl = (bits & kCtrlBit) != 0;
    if (field > 0xFF || (bits & kExtraButtonBit) != 0) {
        return report; // kOther
    }
    // Tested before motion and release, since the low bits here give a direction: 64 yields -1, 65
    // yields 1, and 66 and 67 keep the default action.
    if ((bits & kWheelBit) != 0) {
        if (!release && button < 2) {
            report.action = Action::kWheel;
            report.wheel = button == 0 ? -1 : 1;
        }
        return report;
    }
    if ((bits & kMotionBit) != 0) {
        report.action = Action::kMotion;
        report.button = button == kNoButton ? -1 : pc_button(button);
        return report;
    }
    if (release) {
        report.action = Action::kRelease;
        report.button = button == kNoButton ? -1 : pc_button(button);
    } else if (button != kNoButton) {
        report.action = Action::kPress;
        report.button = pc_button(button);
    }
    return report;
}

} // namespace

SgrMouseParse parse_sgr_mouse(std::string_view bytes) {
    using Result = SgrMouseParse::Result;
    const std::string_view intro = kSgrMouseIntroducer;
    const size_t head = std::min(bytes.size(), intro.size());
    if (bytes.empty() || bytes.substr(0, head) != intro.substr(0, head)) {
        return {};
    }
    // Only part of the introducer has come, and it matches so far.
    if (bytes.size() < intro.size()) {
        return {Result::kIncomplete, 0, {}};
    }
    size_t at = intro.size();
    while (at < bytes.size() && (parameter_byte(bytes[at]) || intermediate_byte(bytes[at]))) {
        ++at;
    }
    if (at == bytes.size()) {
        return {Result::kIncomplete, 0, {}};
    }
    const char last = bytes[at];
    if (!final_byte(last)) {
        // The byte that broke the sequence off is not counted in the length, so it can begin the
        // next key.
        return {Result::kMalformed, at, {}};
    }
    long numbers[3];
    const std::string_view params = bytes.substr(intro.size(), at - intro.size());
    if ((last != 'M' && last != 'm') || !read_numbers(params, numbers)) {
        return {Result::kMalformed, at + 1, {}};
    }
    return {Result::kReport, at + 1, report_of(numbers[0], numbers[1], numbers[2], last == 'm')};
}

} // namespace textwin::detail
