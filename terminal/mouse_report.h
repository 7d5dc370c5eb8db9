// The mouse reports of xterm's SGR encoding (mode 1006), as terminals send
// them once mouse reporting is on: ESC [ < button ; column ; row, then M for
// a press, a motion or a wheel step and m for a release. Pure: bytes in,
// reports out.
#ifndef TEXTWIN_TERMINAL_MOUSE_REPORT_H
#define TEXTWIN_TERMINAL_MOUSE_REPORT_H

#include <cstddef>
#include <string_view>

namespace textwin::detail {

// What the pointer did, by one report.
struct MouseReport {
    enum class Action {
        kPress,
        kRelease,
        kMotion, // a move, with a button held (a drag) or not
        kWheel,
        kOther, // a report of nothing the PC's mouse has (more buttons, a sideways wheel)
    };
    Action action = Action::kOther;
    // The PC's numbering: 0 left, 1 right, 2 middle; -1 for none (a motion
    // with no button held, a release that names no button).
    int button = -1;
    int wheel = 0;        // a wheel step: -1 up, 1 down
    int col = 0, row = 0; // the cell, from 0; it may lie past the screen
    bool shift = false, alt = false, ctrl = false;

    bool operator==(const MouseReport &) const = default;
};

// What starts a report.
inline constexpr std::string_view kSgrMouseIntroducer = "\x1b[<";

// What the bytes at the start of a read hold.
struct SgrMouseParse {
    enum class Result {
        kNotReport,  // they do not start with a report
        kIncomplete, // the start of a report, so far
        kReport,     // a whole report
        kMalformed,  // ESC [ < and then no report: used bytes to drop
    };
    Result result = Result::kNotReport;
    size_t used = 0; // the bytes of the report or of the malformed sequence
    MouseReport report;
};

// Parses the report at the start of bytes. A sequence after ESC [ < runs,
// as any control sequence, over parameter and intermediate bytes to a final
// byte; it is a report only as three decimal numbers split by ';' and M or
// m, and malformed otherwise (dropped up to and with its final byte, or up
// to a byte that no control sequence holds, which is left). Numbers too
// large for a screen position saturate at 65535, so a position past the
// screen is still a position.
SgrMouseParse parse_sgr_mouse(std::string_view bytes);

} // namespace textwin::detail

#endif
