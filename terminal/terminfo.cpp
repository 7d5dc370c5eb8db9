#include "terminal/terminfo.h"

#include <textwin/keys.h>

// Last: term.h defines macros with common names (columns, lines).
#include <curses.h>
#include <term.h>

namespace textwin::detail {

namespace {

const char *capability(const char *name) {
    const char *value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char *>(-1) ? nullptr : value;
}

std::string *tputs_target = nullptr;
int append_to_target(int ch) {
    *tputs_target += static_cast<char>(ch);
    return ch;
}

} // namespace

std::vector<KeySequence> terminfo_key_sequences() {
    struct Named {
        const char *name;
        uint16_t keystroke;
    };
    static const Named kKeys[] = {
        {"kbs", TW_KEY_BACKSPACE}, {"khome", TW_KEY_HOME},  {"kend", TW_KEY_END},
        {"kpp", TW_KEY_PGUP},      {"knp", TW_KEY_PGDN},    {"kich1", TW_KEY_INS},
        {"kdch1", TW_KEY_DEL},     {"kcuu1", TW_KEY_UP},    {"kcud1", TW_KEY_DOWN},
        {"kcub1", TW_KEY_LEFT},    {"kcuf1", TW_KEY_RIGHT}, {"kcbt", TW_KEY_SHIFT_TAB},
        {"kf1", TW_KEY_F1},        {"kf2", TW_KEY_F2},      {"kf3", TW_KEY_F3},
        {"kf4", TW_KEY_F4},        {"kf5", TW_KEY_F5},      {"kf6", TW_KEY_F6},
        {"kf7", TW_KEY_F7},        {"kf8", TW_KEY_F8},      {"kf9", TW_KEY_F9},
        {"kf10", TW_KEY_F10},      {"kf11", TW_KEY_F11},    {"kf12", TW_KEY_F12},
    };
    std::vector<KeySequence> keys;
    if (cur_term == nullptr) {
        return keys;
    }
    for (const Named &key : kKeys) {
        const char *bytes = capability(key.name);
        if (bytes != nullptr && bytes[0] != '\0') {
            keys.push_back({bytes, key.keystroke});
        }
    }
    return keys;
}

std::string terminfo_string(const char *name) {
    std::string out;
    const char *value = cur_term != nullptr ? capability(name) : nullptr;
    if (value != nullptr) {
        tputs_target = &out;
        tputs(value, 1, append_to_target);
        tputs_target = nullptr;
    }
    return out;
}

} // namespace textwin::detail
