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

class ScriptedConsole : public textwin::Console {
  public:
    // Appends one key code.
    ScriptedConsole &key(uint8_t code);
    // Appends an extended key: 0, then its scan code.
    ScriptedConsole &extended(uint8_t scan);
    // Appends the codes of text, one key each.
    ScriptedConsole &type(const std::string &text);
    // Appends count presses of an ordinary key, for waits whose key does not
    // matter.
    ScriptedConsole &presses(int count);
    // Appends a check that runs when the demo next waits for a key, before
    // that key is handed over.
    ScriptedConsole &then(std::function<void()> check);

    // Whether every key and check of the script has been used.
    bool finished() const { return script_.empty(); }
    int bells() const { return bells_; }
    // Every other code written with put_char.
    const std::string &console_output() const { return console_output_; }
    const std::string &printed() const { return printed_; }

    uint8_t read_key() override;
    void put_char(uint8_t code) override;
    void print(const char *text) override { printed_ += text; }

  private:
    struct Step {
        uint8_t code;
        std::function<void()> check; // a check instead of a key when set
    };

    std::deque<Step> script_;
    int bells_ = 0;
    std::string console_output_;
    std::string printed_;
};

#endif
