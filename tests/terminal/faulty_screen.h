// The front end's screen (TerminalScreen) on a pseudo-terminal of a chosen
// size, with every write it makes through a function that takes all of it,
// part of it or fails as the test says; what got through goes to a terminal
// emulator, which is compared with the display. Also the terminal
// descriptions every renderer check goes over, a synchronized one of our
// own among them (under a TERMINFO of the process's own, set here).
#ifndef TEXTWIN_TESTS_TERMINAL_FAULTY_SCREEN_H
#define TEXTWIN_TESTS_TERMINAL_FAULTY_SCREEN_H

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "terminal/terminal_screen.h"
#include "terminal/terminfo.h"
#include "vt52_front.h"
#include "vterm_mirror.h"
#include <textwin/simulated_display.h>

// The renderer checks' terminal types: the machine's descriptions and
// kSynchronizedTerm, ours. Call use_test_terminfo() before loading them.
std::span<const char *const> checked_terms();
inline constexpr const char *kSynchronizedTerm = "textwin-synchronized";
// Compiles our descriptions into a directory of the process's own and
// points TERMINFO at it (the machine's are still found after it); false
// when tic fails. Once per process; the directory goes at exit.
bool use_test_terminfo();
// Whether the emulator shows what the front end draws for term: not
// without UTF-8 where the description's line drawing is in the PC's own
// font (ansi's bytes from 0x80), which libvterm lacks.
bool emulated(const char *term, bool utf8);
// Narrows a terminal size to what term's cursor addressing reaches.
void fit_addressing(const char *term, int &columns, int &rows);

// How many of length bytes the next write of a draw takes: 1 to length, or
// 0 for a write that fails (EIO). Taking the terminal and giving it back
// write whole: a repaint does not take the terminal again.
using WritePlan = std::function<size_t(size_t length)>;

class FaultyScreen {
  public:
    // A terminal of columns x rows of type term, with or without UTF-8
    // (the locale's character type is set to match); ok() is false
    // without a description or a pseudo-terminal.
    FaultyScreen(const char *term, bool utf8, int columns, int rows, WritePlan plan);
    ~FaultyScreen();
    FaultyScreen(const FaultyScreen &) = delete;
    FaultyScreen &operator=(const FaultyScreen &) = delete;

    bool ok() const { return screen_ != nullptr && screen_->ok(); }
    const textwin::detail::TerminalCaps &caps() const { return caps_; }
    // The terminal takes a new size, and the screen follows it.
    void resize(int columns, int rows);
    // Draws the display; true when every write of it got through whole.
    bool draw(textwin::SimulatedDisplay &display);
    // Empty when the emulator shows the display, outside a synchronized
    // update; otherwise the first difference.
    std::string mismatch(const textwin::SimulatedDisplay &display);

  private:
    static ssize_t faulty_write(int fd, const void *data, size_t length);
    size_t cut_bytes() const;
    void follow_synchronized_updates(std::string_view bytes);

    textwin::detail::TerminalCaps caps_;
    WritePlan plan_;
    int master_ = -1, slave_ = -1;
    std::unique_ptr<VtermMirror> mirror_;
    std::unique_ptr<Vt52Front> vt52_; // where the description is VT52's
    std::unique_ptr<textwin::detail::TerminalScreen> screen_;
    bool utf8_;
    bool drawing_ = false;                  // the plan decides the writes
    size_t character_left_ = 0;             // bytes of a UTF-8 character not yet through
    std::string held_;                      // the part of that character through
    bool failed_ = false;                   // a write failed since the last draw began
    std::string begin_update_, end_update_; // synchronized output, where described
    std::string update_tail_;               // the last bytes fed, for a sequence split
    bool in_update_ = false;                // a synchronized update has begun, not ended
};

#endif
