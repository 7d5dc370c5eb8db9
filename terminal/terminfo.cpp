#include "terminal/terminfo.h"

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
        std::vector<uint8_t> codes;
    };
    static const Named kKeys[] = {
        {"kbs", {0x08}},
        {"khome", {0, scan::kHome}},
        {"kend", {0, scan::kEnd}},
        {"kpp", {0, scan::kPageUp}},
        {"knp", {0, scan::kPageDown}},
        {"kich1", {0, scan::kInsert}},
        {"kdch1", {0, scan::kDelete}},
        {"kcuu1", {0, scan::kUp}},
        {"kcud1", {0, scan::kDown}},
        {"kcub1", {0, scan::kLeft}},
        {"kcuf1", {0, scan::kRight}},
        {"kcbt", {0, scan::kShiftTab}},
        {"kf1", {0, scan::kF1}},
        {"kf2", {0, scan::kF1 + 1}},
        {"kf3", {0, scan::kF1 + 2}},
        {"kf4", {0, scan::kF1 + 3}},
        {"kf5", {0, scan::kF1 + 4}},
        {"kf6", {0, scan::kF1 + 5}},
        {"kf7", {0, scan::kF1 + 6}},
        {"kf8", {0, scan::kF1 + 7}},
        {"kf9", {0, scan::kF1 + 8}},
        {"kf10", {0, scan::kF1 + 9}},
        {"kf11", {0, scan::kF11}},
        {"kf12", {0, scan::kF12}},
    };
    std::vector<KeySequence> keys;
    if (cur_term == nullptr) {
        return keys;
    }
    for (const Named &key : kKeys) {
        const char *bytes = capability(key.name);
        if (bytes != nullptr && bytes[0] != '\0') {
            keys.push_back({bytes, key.codes});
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
