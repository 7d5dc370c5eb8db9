// A console that plays a script of keys to the demo, runs checks at the
// moments the demo waits for a key, and records the bell and standard
// output.
#ifndef TEXTWIN_TESTS_DEMO_SCRIPTED_CONSOLE_H
#define TEXTWIN_TESTS_DEMO_SCRIPTED_CONSOLE_H

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <textwin/terminal.h>

// Thrown when the demo reads a key past the end of its script, so that a
// run that would wait forever ends instead.
struct OutOfKeys {};

// The script is one queue, read a key code or a keystroke word at a time as
// the terminal's console reads its keys: a code appended with key() reads
// as the word the US layout gives it (tw_key_of_char), 0 and a scan code as
// that extended key's word, and a word appended with keystroke() reads as
// its codes. Ctrl-C is a keystroke like any other here, whatever set_ctrl_c
// chose.
class ScriptedConsole : public textwin::Console {
  public:
    // Appends one key code.
    ScriptedConsole &key(uint8_t code);
    // Appends an extended key: 0, then its scan code.
    ScriptedConsole &extended(uint8_t scan);
    // Appends one keystroke word.
    ScriptedConsole &keystroke(uint16_t word);
    // Appends the codes of text, one key each.
    ScriptedConsole &type(const std::string &text);
    // Appends count presses of an ordinary key, for waits whose key does not
    // matter.
    ScriptedConsole &presses(int count);
    // Appends a wait in which no key comes: wait_keystroke returns -1 and
    // key_ready false there; read_key and read_keystroke pass over it.
    ScriptedConsole &silence();
    // Appends a check that runs when the demo next waits for a key, before
    // that key is handed over.
    ScriptedConsole &then(std::function<void()> check);

    // Whether every key and check of the script has been used.
    bool finished() const { return script_.empty(); }
    int bells() const { return bells_; }
    // How many times the terminal would have been brought up to date by
    // present() or key_ready().
    int presents() const { return presents_; }
    textwin::CtrlC ctrl_c() const { return ctrl_c_; }
    // Every other code written with put_char.
    const std::string &console_output() const { return console_output_; }
    const std::string &printed() const { return printed_; }

    uint8_t read_key() override;
    void present() override { ++presents_; }
    bool key_ready() override;
    uint16_t read_keystroke() override;
    int wait_keystroke(int timeout_ms) override;
    void set_ctrl_c(textwin::CtrlC what) override { ctrl_c_ = what; }
    void put_char(uint8_t code) override;
    void print(const char *text) override { printed_ += text; }

  private:
    enum class Kind { kCode, kWord, kSilence, kCheck };
    struct Step {
        Kind kind;
        uint16_t value = 0; // the code or the word
        std::function<void()> check;
    };

    // Runs the checks at the front; true when a key is next, after passing
    // over silences unless stop_at_silence.
    bool reach_key(bool stop_at_silence);
    // The next code of the script, a key being next.
    uint8_t take_code();

    std::deque<Step> script_;
    uint16_t half_read_ = 0; // the extended key whose 0 read_key has returned
    bool scan_next_ = false; // read_key took a 0 code: the next code is a scan code
    int bells_ = 0;
    int presents_ = 0;
    textwin::CtrlC ctrl_c_ = textwin::CtrlC::kEndsProgram;
    std::string console_output_;
    std::string printed_;
};

#endif
