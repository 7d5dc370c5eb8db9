// The terminal front end: the console services a program on the simulated
// display uses (key input without echo, the bell, standard output), and
// terminal_run, which shows a SimulatedDisplay on the user's terminal.
#ifndef TEXTWIN_TERMINAL_H
#define TEXTWIN_TERMINAL_H

#include <cstdint>
#include <functional>

#include <textwin/simulated_display.h>

namespace textwin {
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
// and the status is 130. Ctrl-Z gives the terminal back and stops the
// process group, as a shell's suspend key stops a job (a wrapper such as
// `sh -c` stops too); on resume the terminal is taken again and repainted,
// at once where nothing does job control and the stop is discarded. A stop
// we did not ask for (SIGSTOP, SIGTSTP) is followed likewise: after the
// continue the terminal is set up again, whatever the shell did to it, and
// repainted. While the terminal is in the shell's modes for a suspend, its
// interrupt and quit keys end nothing. A resize is followed.
//
// Every signal whose default action ends the process gives the terminal
// back first and then takes its course: the ones that come from outside
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
// SIGPOLL, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR, SIGSTKFLT, the
// real-time signals) write the kept output too; the faults (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) do not. Their handlers run on an
// alternate signal stack (unless the calling thread has one), so a stack
// overflow gives the terminal back as well. A signal that is not at its
// default action when terminal_run starts, ignored (as under nohup) or with
// a handler of the program's own (or a sanitizer's), is left as it is;
// likewise SIGTSTP and SIGCONT, which are then not followed (Ctrl-Z still
// suspends). A program that calls exit() has the terminal given back and
// its output written at exit.
int terminal_run(SimulatedDisplay &display, const std::function<int(Console &)> &program);

} // namespace textwin

#endif
