// Runs a program on a SimulatedDisplay shown on the user's terminal.
#ifndef TEXTWIN_TERMINAL_TERMINAL_RUN_H
#define TEXTWIN_TERMINAL_TERMINAL_RUN_H

#include <functional>

#include "terminal/console.h"
#include "video/simulated_display.h"

// Runs program with a Console on the terminal of standard input and returns
// its status.
//
// Standard input that is not a terminal: a one-line error on standard
// error and status 2, program not run (likewise a terminal type ncurses does
// not know). Otherwise the locale is taken from the environment, the
// terminal set up (raw, no echo, no flow control, alternate screen) and
// program runs with a Console whose read_key brings the terminal up to date
// with the display (by difference) before it waits, and decodes terminal
// input into PC key codes; put_char(7) rings the bell, other codes and
// print() are kept and written to standard output once the terminal is
// given back. When program returns, the final state is drawn, the terminal
// given back, the kept output written and program's status returned.
//
// Ctrl-C is the break key: program is ended (by unwinding out of read_key)
// and the status is 130. Ctrl-Z suspends with the terminal given back; a
// resume repaints. A resize is followed. SIGTERM, SIGHUP and SIGINT give the
// terminal back, write the kept output and end the process by the signal;
// SIGSEGV, SIGBUS, SIGABRT, SIGFPE and SIGILL give the terminal back before
// the signal takes its course. A program that calls exit() has the terminal
// given back and its output written at exit.
int terminal_run(SimulatedDisplay &display, const std::function<int(Console &)> &program);

#endif
