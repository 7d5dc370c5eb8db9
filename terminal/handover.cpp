#include "handover.h"

namespace textwin::detail {

namespace {

// Private mode 1036, "meta sends Escape": saved and set, then restored.
constexpr const char *kTakeMetaMode = "\033[?1036s\033[?1036h";
constexpr const char *kRestoreMetaMode = "\033[?1036r";

std::string meta_mode(const TerminalCaps &caps, const char *bytes) {
    return caps.xterm_meta_modes ? bytes : "";
}

} // namespace

std::string take_over_bytes(const TerminalCaps &caps) {
    return meta_mode(caps, kTakeMetaMode) + caps.enter_ca + caps.keypad_xmit + caps.enable_acs;
}

std::string give_back_bytes(const TerminalCaps &caps) {
    // An update a signal cut short would leave the terminal frozen until
    // its own timeout: one that may be open is ended first.
    const std::string end_update = format_capability(caps.synchronized, 2);
    return end_update + meta_mode(caps, kRestoreMetaMode) + caps.reset_cursor_style + caps.sgr0 +
           caps.keypad_local + caps.exit_ca + caps.cursor_normal;
}

std::string key_input_take_bytes(const TerminalCaps &caps) {
    return meta_mode(caps, kTakeMetaMode) + caps.keypad_xmit;
}

std::string key_input_give_back_bytes(const TerminalCaps &caps) {
    return meta_mode(caps, kRestoreMetaMode) + caps.keypad_local;
}

} // namespace textwin::detail
