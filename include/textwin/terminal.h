// The terminal front end: the console services a program on the simulated
// display uses (key input without echo, the bell, standard output), and
// terminal_run, which shows a SimulatedDisplay on the user's terminal.
#ifndef TEXTWIN_TERMINAL_H
#define TEXTWIN_TERMINAL_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include <textwin/simulated_display.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

// What Console::wait_input saw.
enum {
    TW_INPUT_TIMEOUT = 0, // the time ran out
    TW_INPUT_KEY = 1,     // a keystroke is queued
    TW_INPUT_MOUSE = 2,   // the mouse moved, a button changed or the wheel turned
    TW_INPUT_RESIZE = 3,  // the terminal's size changed
};

// A terminal's size in character cells; 0 x 0 when it is not known.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
    bool operator==(const TerminalSize &) const = default;
};

// The size of the terminal of standard input, for a program that sizes its
// display before terminal_run: 0 x 0 when standard input is no terminal or
// does not tell.
TerminalSize terminal_size();

// What Ctrl-C does at a Console.
enum class CtrlC {
    // The break key (the default): the program ends at once with status
    // 130, the terminal given back and the kept output written.
    kEndsProgram,
    // An ordinary keystroke: 0x2E03 (TW_KEY_CTRL_C), or 0x03 from read_key.
    kKeystroke,
};

// The console services of a program on the display: key input without
// echo, the bell, standard output, and bringing the terminal up to date.
//
// Keys wait in one queue, taken either a key code at a time (read_key) or a
// keystroke word at a time (read_keystroke, wait_keystroke), in any mix:
// - after read_key has returned the 0 of an extended key, the next
//   read_key returns its scan code, and a read_keystroke or wait_keystroke
//   instead returns that key's whole word (0x4800 for Up): the key is
//   neither lost nor handed over twice;
// - read_keystroke always takes a whole key, so the read_key after it
//   starts at the next key.
class Console {
  public:
    virtual ~Console() = default;

    // Waits for one key and returns its 8-bit code, without echo. An
    // extended key arrives as 0 and then, at the next call, its scan code.
    // The terminal is brought up to date before it waits.
    virtual uint8_t read_key() = 0;

    // Brings the terminal up to date with the display now, by difference.
    virtual void present() = 0;

    // True when a key waits, without taking it or waiting for one (true,
    // too, while the scan code of an extended key that read_key began is
    // still to come). The terminal is brought up to date first.
    virtual bool key_ready() = 0;

    // Waits for one key and returns it as a keystroke word, as the PC's
    // keyboard service gives it (<textwin/keys.h> names them): the scan code
    // in the high byte and the character in the low byte (Enter 0x1C0D,
    // Esc 0x011B, 'a' 0x1E61, 'A' 0x1E41, Up 0x4800, F1 0x3B00). Ordinary
    // characters take the scan code of their key on the US layout;
    // characters with no key of their own (a UTF-8 character that code
    // page 437 has, such as u umlaut: 0x0081) take 0 in the high byte. The
    // terminal is brought up to date before it waits.
    virtual uint16_t read_keystroke() = 0;

    // As read_keystroke, but waits at most timeout_ms milliseconds; -1 when
    // no key came in that time. 0 only looks; a negative timeout waits as
    // long as it takes.
    virtual int wait_keystroke(int timeout_ms) = 0;

    // Chooses what Ctrl-C does from now on (CtrlC::kEndsProgram until this
    // is called).
    virtual void set_ctrl_c(CtrlC what) = 0;

    // Writes one character code to the console; 7 rings the bell and draws
    // nothing on the display.
    virtual void put_char(uint8_t code) = 0;

    // Writes text to standard output. Everything written shows by the time
    // the program has ended, after the terminal is given back.
    virtual void print(const char *text) = 0;

    // Waits at most timeout_ms milliseconds (0 only looks; a negative
    // timeout waits as long as it takes) for input of any kind and says
    // which came, in this order: TW_INPUT_KEY while a keystroke is queued,
    // TW_INPUT_MOUSE while the mouse has moved, a button changed or the
    // wheel turned since the program last asked the mouse services (for the
    // position, the press or release counts or the motion), TW_INPUT_RESIZE
    // while the terminal's size changed since the program last asked
    // terminal_size(), else TW_INPUT_TIMEOUT. It takes nothing from the
    // queues, so it returns at once while what it reported is unread. The
    // terminal is brought up to date before it waits.
    //
    // This default, for consoles with keys alone, looks for a key every
    // few milliseconds; the terminal front end waits for any input at once.
    virtual int wait_input(int timeout_ms) {
        constexpr int kLookMs = 5;
        for (int waited = 0; !key_ready(); waited += kLookMs) {
            if (timeout_ms >= 0 && waited >= timeout_ms) {
                return TW_INPUT_TIMEOUT;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs));
        }
        return TW_INPUT_KEY;
    }

    // The terminal's size now; 0 x 0 where the console has no terminal
    // (this default).
    virtual TerminalSize terminal_size() { return {}; }
};

// Runs program with a Console on the terminal of standard input and returns
// its status.
//
// Standard input that is not a terminal: a one-line error on standard
// error and status 2, program not run (likewise a terminal type ncurses does
// not know). Otherwise the locale is taken from the environment, the
// terminal set up (raw, no echo, no flow control, alternate screen) and
// program runs with a Console whose key reads and present() bring the
// terminal up to date with the display (by difference), and which decodes
// terminal input into PC keystrokes (what the terminal sends unasked or in
// reply, such as its strings, mouse reports and position or attribute
// reports, is no key); put_char(7) rings the bell, other codes
// and print() are kept and written to standard output once the terminal is
// given back. When program returns, the final state is drawn, the terminal
// given back, the kept output written and program's status returned. Kept
// output that cannot be written (standard output full, closed, on a
// terminal gone) is reported on standard error, and the status is then 1
// where program returned 0; on the other ways out (the break key, exit(),
// a signal, a hang-up) it is reported likewise, the status being theirs.
//
// A hang-up (the terminal goes away: reading it ends or fails) raises
// SIGHUP, which, at its default, ends the process as below. Where the
// program ignores SIGHUP or handles it itself (its handler runs and
// returns), the session ends right there as at the break key: the terminal
// given back as far as it still can be, the kept output written where it
// can be, a line on standard error and exit(129). The program never goes on
// with a terminal that is gone.
//
// Ctrl-C is the break key (unless the program asks for it as a keystroke,
// Console::set_ctrl_c): it is seen whenever the program reads, waits for or
// asks about a key or presents the display, even with other keys queued
// ahead of it (which it discards), and the process ends there,
// inside that Console call: the terminal is given back, the kept output
// written and exit(130) called. Nothing unwinds, so no catch in the program
// can swallow the break, and the windows the program holds stay reachable
// to the end (leak checkers report no loss); as with any exit(), the
// destructors of objects on the stack do not run.
//
// Ctrl-Z gives the terminal back and stops the process group, as a shell's
// suspend key stops a job (a wrapper such as `sh -c` stops too); on resume the terminal is taken
// again and repainted, at once where nothing does job control and the stop is discarded. A stop we
// did not ask for (SIGSTOP, SIGTSTP) is followed likewise: after the continue the terminal is set
// up again, whatever the shell did to it, and repainted. While the terminal is in the shell's modes
// for a suspend, its interrupt and quit keys end nothing. A resize is followed.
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

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
