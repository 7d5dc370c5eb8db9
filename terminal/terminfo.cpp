/*
 * Reads a terminal's terminfo description into a TerminalCaps record, so that later code can use
 * plain strings, numbers and flags without a current terminfo terminal. load_terminal_caps makes a
 * terminal of its own current, queries it through the small helpers, collects the key sequences
 * and then puts the previous terminal back. The helpers query whatever cur_term is at the time, so
 * they must run between setupterm and del_curterm. What a description lacks comes out as an empty
 * string, 0 or false.
 */
#include "terminfo.h"

#include <cstdlib>
#include <cstring>

#include <textwin/keys.h>

// Last: term.h defines macros with common names (columns, lines).
#include <curses.h>
#include <term.h>
// term.h names every capability by a macro; the record's fields share
// some of those names.
#undef columns
#undef lines
#undef back_color_erase
#undef auto_margins
#undef clear
#undef bell
#undef orig_pair
#undef cursor_invisible
#undef cursor_normal
#undef cursor_visible
#undef carriage_return
#undef cursor_left
#undef cursor_right
#undef cursor_up
#undef cursor_down
#undef cursor_home
#undef keypad_xmit
#undef keypad_local
#undef insert_character
#undef delete_character
#undef save_cursor
#undef restore_cursor
#undef cursor_address
#undef column_address
#undef row_address
#undef erase_chars
#undef parm_ich
#undef parm_dch

namespace textwin::detail {

namespace {

// tigetstr has two failure values: null for a capability the description lacks, and -1 cast to a
// pointer for a name that is not a string capability. Both become nullptr here, since reading
// through the second would crash.
const char *capability(const char *name) {
    const char *value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char *>(-1) ? nullptr : value;
}

// Without its padding ("$<5>", "$<2*/>"): the front end writes to fast
// terminals, and a pad made of NUL bytes would only cost bytes.
std::string without_padding(const char *value) {
    std::string out;
    for (const char *p = value; *p != '\0'; ++p) {
        // "ab$<5>c" becomes "abc": p moves to the '>' and the loop's increment steps past it. A
        // "$<" with no '>' after it is no padding and is copied as it stands.
        if (p[0] == '$' && p[1] == '<') {
            const char *end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// An absent capability and an empty one look the same to callers, who test with empty().
std::string string_capability(const char *name) {
    const char *value = capability(name);
    return value != nullptr ? without_padding(value) : std::string();
}

// tigetflag gives 0 for an absent flag and -1 for a name that is not a boolean; both count as
// false.
bool flag(const char *name) {
    return tigetflag(name) > 0;
}

// The negative results of tigetnum (-1 absent, -2 not a number) become 0, so 0 stands for unknown.
int number(const char *name) {
    const int value = tigetnum(name);
    return value > 0 ? value : 0;
}

} // namespace

// Fills caps only on success: on false it is untouched. Either way the terminal that was current
// before is current again.
bool load_terminal_caps(const char *term, int fd, TerminalCaps &caps) {
    // A terminal of its own, so that setupterm neither reuses nor replaces
    // one that other code (an ncurses screen) has current.
    TERMINAL *previous = set_curterm(nullptr);
    // With a place to put the error, setupterm returns ERR; given a null pointer it would print a
    // message and exit the program.
    int error = 0;
    if (setupterm(term, fd, &error) != OK || cur_term == nullptr) {
        set_curterm(previous);
        return false;
    }
    TerminalCaps loaded;
    loaded.name = termname() != nullptr ? termname() : "";
    loaded.colors = number("colors");
    const char *colorterm = std::getenv("COLORTERM");
    const bool says_truecolor = colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 ||
                                                         std::strcmp(colorterm, "24bit") == 0);
    // A description with 256 colours gets this when it has either flag or COLORTERM says so; one
    // that already lists 0x1000000 colours or more never does, whatever the environment says.
    loaded.direct_colour =
        loaded.colors < 0x1000000 && (flag("RGB") || flag("Tc") || says_truecolor);
    loaded.columns = number("cols");
    loaded.lines = number("lines");
    loaded.back_color_erase = flag("bce");
    loaded.auto_margins = flag("am");
    loaded.wrap_glitch = flag("xenl");

    // Pairs each field with its terminfo name, so another plain string capability needs only a row
    // here. These are stored unexpanded: those with parameters, such as cup, go through
    // format_capability when used.
    const struct {
        std::string TerminalCaps::*field;
        const char *name;
    } kStrings[] = {
        {&TerminalCaps::clear, "clear"},
        {&TerminalCaps::sgr0, "sgr0"},
        {&TerminalCaps::bold, "bold"},
        {&TerminalCaps::blink, "blink"},
        {&TerminalCaps::underline, "smul"},
        {&TerminalCaps::reverse, "rev"},
        {&TerminalCaps::orig_pair, "op"},
        {&TerminalCaps::enter_acs, "smacs"},
        {&TerminalCaps::exit_acs, "rmacs"},
        {&TerminalCaps::enable_acs, "enacs"},
        {&TerminalCaps::cursor_invisible, "civis"},
        {&TerminalCaps::cursor_normal, "cnorm"},
        {&TerminalCaps::cursor_visible, "cvvis"},
        {&TerminalCaps::carriage_return, "cr"},
        {&TerminalCaps::cursor_left, "cub1"},
        {&TerminalCaps::cursor_right, "cuf1"},
        {&TerminalCaps::cursor_up, "cuu1"},
        {&TerminalCaps::cursor_down, "cud1"},
        {&TerminalCaps::cursor_home, "home"},
        {&TerminalCaps::enter_ca, "smcup"},
        {&TerminalCaps::exit_ca, "rmcup"},
        {&TerminalCaps::keypad_xmit, "smkx"},
        {&TerminalCaps::keypad_local, "rmkx"},
        {&TerminalCaps::bell, "bel"},
        {&TerminalCaps::reset_cursor_style, "Se"},
        {&TerminalCaps::insert_character, "ich1"},
        {&TerminalCaps::delete_character, "dch1"},
        {&TerminalCaps::save_cursor, "sc"},
        {&TerminalCaps::restore_cursor, "rc"},
        {&TerminalCaps::cursor_address, "cup"},
        {&TerminalCaps::parm_right, "cuf"},
        {&TerminalCaps::parm_left, "cub"},
        {&TerminalCaps::parm_up, "cuu"},
        {&TerminalCaps::parm_down, "cud"},
        {&TerminalCaps::column_address, "hpa"},
        {&TerminalCaps::row_address, "vpa"},
        {&TerminalCaps::erase_chars, "ech"},
        {&TerminalCaps::parm_ich, "ich"},
        {&TerminalCaps::parm_dch, "dch"},
        {&TerminalCaps::foreground_color, "setaf"},
        {&TerminalCaps::background_color, "setab"},
        {&TerminalCaps::set_cursor_style, "Ss"},
        {&TerminalCaps::synchronized, "Sync"},
        {&TerminalCaps::mouse_report, "kmous"},
    };
    for (const auto &entry : kStrings) {
        loaded.*entry.field = string_capability(entry.name);
    }
    const std::string acsc = string_capability("acsc");
    // acsc is a run of pairs, the line-drawing letter and then the terminal's own character for
    // it: "qZ" stores 'Z' at index 'q'. An odd last character has no partner and is skipped.
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
        const auto letter = static_cast<unsigned char>(acsc[i]);
        if (letter < 128) {
            loaded.line_drawing[letter] = acsc[i + 1];
        }
    }
    // xterm's meta mode (smm) is mode 1034; a terminal that has it has
    // xterm's other meta modes too.
    const std::string meta_mode = string_capability("smm");
    loaded.xterm_meta_modes =
        loaded.name.rfind("xterm", 0) == 0 || meta_mode.find("\033[?1034") != std::string::npos;
    // Must come before del_curterm, as it looks the keys up in cur_term.
    loaded.keys = terminfo_key_sequences();

    // Deleted while cur_term is still the terminal made here; after set_curterm(previous) the same
    // call would free the other code's terminal.
    del_curterm(cur_term);
    set_curterm(previous);
    caps = std::move(loaded);
    return true;
}

// Expands a capability's parameters. With the usual cup, "\033[%i%p1%d;%p2%dH", p1 = 4 and p2 = 9
// give "\033[5;10H", because %i adds one to both. An empty capability gives an empty string
// without reaching tiparm.
std::string format_capability(const std::string &capability, int p1, int p2) {
    if (capability.empty()) {
        return {};
    }
    const char *value = tiparm(capability.c_str(), p1, p2);
    return value != nullptr ? without_padding(value) : std::string();
}

// Lists the current terminal's keys in table order, leaving out those it does not describe; with
// no current terminal the list is empty. Two names with the same bytes both stay in.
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
        // An empty sequence would stand for a key that sends nothing, so it is left out like an
        // absent one.
        if (bytes != nullptr && bytes[0] != '\0') {
            keys.push_back({bytes, key.keystroke});
        }
    }
    return keys;
}

} // namespace textwin::detail
