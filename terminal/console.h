// The console services of a program on the simulated display: key input
// without echo, character output for the bell, and standard output.
#ifndef TEXTWIN_TERMINAL_CONSOLE_H
#define TEXTWIN_TERMINAL_CONSOLE_H

#include <cstdint>

class Console {
  public:
    virtual ~Console() = default;

    // Waits for one key and returns its 8-bit code, without echo. An
    // extended key arrives as 0 and then, at the next call, its scan code.
    virtual uint8_t read_key() = 0;

    // Writes one character code to the console; 7 rings the bell and draws
    // nothing on the display.
    virtual void put_char(uint8_t code) = 0;

    // Writes text to standard output. Everything written shows by the time
    // the program has ended, after the terminal is given back.
    virtual void print(const char *text) = 0;
};

#endif
