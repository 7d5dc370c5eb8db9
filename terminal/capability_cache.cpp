/*
 * Fills the cache that formatted() reads. The constructor notes where each capability's source
 * string lies, and make() runs when formatted() finds no finished text: it picks a slot by index
 * or by map, formats the string into it once and marks it made.
 */
#include "capability_cache.h"

#include <algorithm>

namespace textwin::detail {

bool is_plain_sgr(const std::string &text) {
    // The shortest accepted text has one parameter character, as in "\e[1m"; "\e[m" is too short
    // and fails.
    if (text.size() < 4 || text.compare(0, 2, "\033[") != 0 || text.back() != 'm') {
        return false;
    }
    return std::all_of(text.begin() + 2, text.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

CapabilityCache::CapabilityCache(const TerminalCaps &caps) {
    // Every capability below kCount needs its line here, since source() follows the pointer
    // unchecked.
    const auto set = [&](Capability capability, const std::string &text) {
        sources_[static_cast<size_t>(capability)] = &text;
    };
    set(Capability::kCursorAddress, caps.cursor_address);
    set(Capability::kParmRight, caps.parm_right);
    set(Capability::kParmLeft, caps.parm_left);
    set(Capability::kParmUp, caps.parm_up);
    set(Capability::kParmDown, caps.parm_down);
    set(Capability::kColumnAddress, caps.column_address);
    set(Capability::kRowAddress, caps.row_address);
    set(Capability::kEraseChars, caps.erase_chars);
    set(Capability::kParmIch, caps.parm_ich);
    set(Capability::kParmDch, caps.parm_dch);
    set(Capability::kForegroundColor, caps.foreground_color);
    set(Capability::kBackgroundColor, caps.background_color);
    set(Capability::kSetCursorStyle, caps.set_cursor_style);
}

const FormattedCapability &CapabilityCache::make(Capability capability, int p1, int p2) {
    const std::string &text = source(capability);
    if (text.empty()) {
        return none_;
    }
    FormattedCapability *slot = nullptr;
    const bool cursor_address = capability == Capability::kCursorAddress;
    // This test must agree with small_slot(), or a text filed here would not be found there.
    if (small(p1) && (cursor_address ? small(p2) : p2 == 0)) {
        if (cursor_address && static_cast<size_t>(p1) >= addresses_.size()) {
            addresses_.resize(static_cast<size_t>(p1) + 1);
        }
        std::vector<FormattedCapability> &texts = cursor_address
                                                      ? addresses_[static_cast<size_t>(p1)]
                                                      : by_one_[static_cast<size_t>(capability)];
        const auto at = static_cast<size_t>(cursor_address ? p2 : p1);
        // Growing may move the texts, which is why an earlier reference does not outlast this
        // call.
        if (at >= texts.size()) {
            texts.resize(at + 1);
        }
        slot = &texts[at];
    } else {
        // p2 goes through uint32_t so that a negative value does not spread into p1's half: 1 and
        // -1 give 0x00000001FFFFFFFF.
        const uint64_t key =
            static_cast<uint64_t>(static_cast<uint32_t>(p1)) << 32 | static_cast<uint32_t>(p2);
        slot = &other_[static_cast<size_t>(capability)][key];
    }
    if (!slot->made) {
        slot->text = format_capability(text, p1, p2);
        slot->sgr = is_plain_sgr(slot->text);
        slot->made = true;
    }
    return *slot;
}

} // namespace textwin::detail
