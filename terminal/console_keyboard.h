// The keyboard services during terminal_run, on the Console's own queue: a
// word read through either is gone from the other.
#ifndef TEXTWIN_TERMINAL_CONSOLE_KEYBOARD_H
#define TEXTWIN_TERMINAL_CONSOLE_KEYBOARD_H

#include <textwin/int16.h>

namespace textwin::detail {

// A KeyboardProvider whose context is the TerminalConsole. 00h and 10h wait
// as the Console's keystroke reads do (drawing first); 01h and 11h look at
// what the terminal has sent; 02h and 12h give the shift keys of the last
// key read or mouse report; 05h stores into the queue, 15 words at most.
void provide_console_keyboard(KeyboardRegisters *regs, void *context);

} // namespace textwin::detail

#endif
