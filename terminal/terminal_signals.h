// Signals while a program runs on the terminal: fatal and terminating
// signals give the terminal back before the process ends; a resize is noted
// for the key loop.
#ifndef TEXTWIN_TERMINAL_TERMINAL_SIGNALS_H
#define TEXTWIN_TERMINAL_TERMINAL_SIGNALS_H

#include <termios.h>

#include <string>

namespace textwin::detail {

// Installs the handlers. On SIGTERM, SIGHUP, SIGINT and on SIGSEGV, SIGBUS,
// SIGABRT, SIGFPE, SIGILL the handler, with async-signal-safe calls only,
// writes the restore bytes to out_fd, puts modes back on in_fd and, for the
// first three, writes the text waiting in *pending_output to standard output;
// then the signal is raised again with its default action. SIGWINCH sets the
// flag that signals_take_resize() reads and writes a byte to wake_fd.
// Called before ncurses starts, so that ncurses leaves these signals to us.
void signals_install(int in_fd, int out_fd, const termios &modes, int wake_fd);
// The bytes that give the terminal back, once ncurses knows them.
void signals_set_restore_bytes(const std::string &bytes);
// The text kept for standard output; nullptr for none.
void signals_set_pending_output(const std::string *pending_output);
// Puts the previous handlers back.
void signals_remove();

// True once after each resize.
bool signals_take_resize();

// Holds SIGTERM, SIGHUP and SIGINT back for its lifetime, while data their
// handler reads (the pending output) changes.
class TerminatingSignalsBlocked {
  public:
    TerminatingSignalsBlocked();
    ~TerminatingSignalsBlocked();
    TerminatingSignalsBlocked(const TerminatingSignalsBlocked &) = delete;
    TerminatingSignalsBlocked &operator=(const TerminatingSignalsBlocked &) = delete;
};

} // namespace textwin::detail

#endif
