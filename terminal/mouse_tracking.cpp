/*
 * Builds the mode strings for a change of mouse tracking, leaving out what is already on: SGR
 * reports are asked for only when coming from off, and no change gives an empty string.
 */
#include "mouse_tracking.h"

namespace textwin::detail {

namespace {

constexpr const char *kSgrOn = "\x1b[?1006h";
constexpr const char *kButtonsOn = "\x1b[?1002h";
constexpr const char *kAnyMotionOn = "\x1b[?1003h";
constexpr const char *kAnyMotionOff = "\x1b[?1003l";

} // namespace

std::string mouse_tracking_bytes(MouseTracking from, MouseTracking to) {
    if (from == to) {
        return {};
    }
    if (to == MouseTracking::kOff) {
        return mouse_tracking_off_bytes();
    }
    std::string bytes = from == MouseTracking::kOff ? kSgrOn : "";
    if (to == MouseTracking::kAnyMotion) {
        bytes += kAnyMotionOn;
    } else {
        // From any-event tracking back to button events, or on from off.
        if (from == MouseTracking::kAnyMotion) {
            // Sent before the button mode is asked for again, because resetting 1003 can end the
            // terminal's reporting altogether.
            bytes += kAnyMotionOff;
        }
        bytes += kButtonsOn;
    }
    return bytes;
}

std::string mouse_tracking_off_bytes() {
    return "\x1b[?1003l\x1b[?1002l\x1b[?1006l";
}

} // namespace textwin::detail
