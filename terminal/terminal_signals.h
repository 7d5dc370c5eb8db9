// Signals while a program runs on the terminal: every signal that would end
// the process gives the terminal back first, on a stack of its own; a stop
// and a continue are noted for the key loop, as a resize is.
//
// Owns: the handlers' state (copies of the descriptors and modes, the
// give-back bytes, a pointer to the kept output), the dispositions found,
// the alternate signal stack.
#ifndef TEXTWIN_TERMINAL_TERMINAL_SIGNALS_H
#define TEXTWIN_TERMINAL_TERMINAL_SIGNALS_H

#include <signal.h>
#include <termios.h>

#include <string>

namespace textwin::detail {

// Installs the handlers; called before the screen starts, so that a
// library behind it (ncurses) leaves these signals to us, and so that the
// dispositions seen are the program's own.
//
// Only a signal still at its default action is taken: one the program
// ignores (nohup's SIGHUP, a background job's SIGINT) or handles itself
// (a sanitizer's SIGSEGV) is left as it is. Of the signals whose default
// ends the process, those a program may get at any time (SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT, the real-time signals) have
// the handler, with async-signal-safe calls only, write the restore bytes
// to out_fd, put modes back on in_fd and write the text waiting in
// *pending_output to standard output (or, where that fails, a line saying
// so to standard error); those of a fault (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) only give the terminal back.
// Either way the signal then takes its default course. The terminal is
// left alone while another process group holds it (we were put in the
// background, where it was given back at the stop). The handlers run on an
// alternate signal stack (unless the thread has one already), so that a
// stack overflow gives the terminal back too. SIGWINCH sets the flag that
// signals_take_resize() reads and writes a byte to wake_fd.
void signals_install(int in_fd, int out_fd, const termios &modes, int wake_fd);
// Called once the screen has started: handlers for SIGTSTP and SIGCONT (where
// the program left them at their default) that only note the signal for the
// key loop and write a byte to wake_fd, in place of any the screen's library
// put in, which would give the terminal back and take it again
// asynchronously, racing with the key loop's own suspend.
void signals_install_job_control();
// The bytes that give the terminal back, once the screen knows them; all of
// them, however many, are written from the handlers.
void signals_set_restore_bytes(const std::string &bytes);
// The text kept for standard output; nullptr for none.
void signals_set_pending_output(const std::string *pending_output);
// Puts back the dispositions found at signals_install, where the program has
// not replaced ours meanwhile, and the alternate stack.
void signals_remove();

// True once after each resize.
bool signals_take_resize();
// True once after a SIGTSTP (from another process, or from the terminal's
// suspend key while the terminal was in the shell's modes).
bool signals_take_stop_request();
// True once after each SIGCONT: whoever held the terminal while we were
// stopped may have reset it.
bool signals_take_continued();

// Input on the terminal noted without looking at it. While fd is watched
// and the watch armed, the kernel signals the calling thread (SIGURG, by
// O_ASYNC and F_SETSIG) whenever input arrives there, and the handler only
// sets the note; a resize, stop or continue sets it too. Arming sets the
// note, as input may have come before. False where the note cannot be had
// (SIGURG is not at its default in the program, or the descriptor does not
// signal): the caller then looks at the terminal itself; fd is left as it
// was.
bool signals_watch_input(int fd);
// Turns the signal on (false where it cannot be) and off, for a time when
// the caller waits at the descriptor anyway and needs no note.
bool signals_arm_input_watch();
void signals_disarm_input_watch();
bool signals_input_watch_armed();
// The descriptor's flags, owner and signal as the watch found them, while
// the terminal is given back (async-signal-safe: the give-back of a
// terminating signal calls it too); signals_watch_input sets it up again.
void signals_pause_input_watch();
// Pauses, and puts SIGURG's disposition back.
void signals_unwatch_input();
// Whether input was noted since the last clear; the clear comes before the
// look that takes it.
bool signals_input_noted();
void signals_clear_input_note();
void signals_note_input();

// A wait for input by a blocking read of the watched descriptor (while
// watched), which a
// resize, stop or continue must cut short (as they wake the poll's pipe):
// false, and nothing to end, where one is pending already. From the call on,
// one that comes makes the read return (EINTR, or EAGAIN where it comes
// just before the read starts), also where it reaches another thread.
bool signals_begin_blocking_read();
void signals_end_blocking_read();

// Stops the process as a shell's suspend key does: by SIGTSTP to the whole
// process group when whole_group (so that a wrapper that waits for us, such
// as `sh -c`, make or npm, stops too and the shell gets the terminal back),
// else to this process alone; meanwhile SIGTSTP has its default action.
// Returns once continued, or at once where nothing does job control (an
// orphaned process group, as under setsid), where the kernel discards it.
void signals_stop(bool whole_group);

// Holds SIGTERM, SIGHUP, SIGINT and the other terminating signals taken
// back for its lifetime, while data their handler reads (the pending
// output) changes.
class TerminatingSignalsBlocked {
  public:
    TerminatingSignalsBlocked();
    ~TerminatingSignalsBlocked();
    TerminatingSignalsBlocked(const TerminatingSignalsBlocked &) = delete;
    TerminatingSignalsBlocked &operator=(const TerminatingSignalsBlocked &) = delete;

  private:
    sigset_t previous_;
};

// Holds the signals of the terminal's interrupt and quit keys (SIGINT,
// SIGQUIT) back for its lifetime, while the terminal is given back and
// taken again: with the shell's modes on, those keys become signals. At the
// end, the ones the terminal sent meanwhile are dropped (the keys were
// typed for us, not meant to end us), the ones another process sent are
// delivered.
class SignalKeysHeld {
  public:
    SignalKeysHeld();
    ~SignalKeysHeld();
    SignalKeysHeld(const SignalKeysHeld &) = delete;
    SignalKeysHeld &operator=(const SignalKeysHeld &) = delete;

  private:
    sigset_t held_;
    sigset_t previous_;
};

} // namespace textwin::detail

#endif
