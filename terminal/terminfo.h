// What a terminal's description (terminfo) says, read once with setupterm
// into a record of plain strings, so that nothing later depends on the
// terminfo library's current terminal. Only terminfo.cpp includes the
// terminfo library's headers; the screen owns the record.
#ifndef TEXTWIN_TERMINAL_TERMINFO_H
#define TEXTWIN_TERMINAL_TERMINFO_H

#include <array>
#include <string>
#include <vector>

#include "key_decoder.h"

namespace textwin::detail {

// The capabilities the front end uses. Strings are empty where the
// terminal lacks them; those without parameters have their padding
// removed, the parameterised ones (marked) go through format_capability.
struct TerminalCaps {
    std::string name;
    int colors = 0;
    // Any RGB colour by the 24-bit SGR sequences, though setaf and setab
    // take palette numbers: the RGB or Tc flag, or COLORTERM truecolor or
    // 24bit. (A description with 2^24 colours has setaf take RGB itself.)
    bool direct_colour = false;
    int columns = 0, lines = 0;                     // the description's size, 0 when it has none
    bool back_color_erase = false;                  // bce: erased cells take the current background
    bool auto_margins = false, wrap_glitch = false; // am, xenl

    std::string clear, sgr0, bold, blink, underline, reverse, orig_pair;
    std::string enter_acs, exit_acs, enable_acs;
    std::string cursor_invisible, cursor_normal, cursor_visible;
    std::string carriage_return, cursor_left, cursor_right, cursor_up, cursor_down, cursor_home;
    std::string enter_ca, exit_ca, keypad_xmit, keypad_local, bell;
    std::string reset_cursor_style; // Se
    std::string insert_character, delete_character;
    std::string save_cursor, restore_cursor; // sc, rc
    // Parameterised.
    std::string cursor_address, parm_right, parm_left, parm_up, parm_down;
    std::string column_address, row_address, erase_chars, parm_ich, parm_dch;
    std::string foreground_color, background_color;
    std::string set_cursor_style; // Ss: DECSCUSR
    std::string synchronized;     // Sync: 1 begins an update, 2 ends it
    std::string mouse_report;     // kmous: the terminal reports the mouse
    // The terminal's glyph for each VT100 line-drawing letter (acsc), 0
    // where it has none.
    std::array<char, 128> line_drawing{};
    // The terminal is xterm or says it has xterm's meta modes: it knows
    // private mode 1036 ("meta sends Escape").
    bool xterm_meta_modes = false;
    // The key sequences the description lists, as PC key codes.
    std::vector<KeySequence> keys;
};

// Reads the description of term (nullptr: $TERM) for the terminal on fd.
// False when there is none; caps is unchanged then. The terminfo library's
// current terminal is left as it was.
bool load_terminal_caps(const char *term, int fd, TerminalCaps &caps);

// A parameterised capability with its parameters, padding removed.
std::string format_capability(const std::string &capability, int p1, int p2 = 0);

// The key sequences the current terminal's description lists, as PC key
// codes; empty without a description loaded (setupterm).
std::vector<KeySequence> terminfo_key_sequences();

} // namespace textwin::detail

#endif
