// A console that hands a program a fixed list of keystrokes, with checks
// run where the program waits for the next of them: the run whose screen
// textwin-snap pictures.
#ifndef TEXTWIN_TOOLS_SNAP_KEY_SCRIPT_H
#define TEXTWIN_TOOLS_SNAP_KEY_SCRIPT_H

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <textwin/terminal.h>

// Thrown from a key read or wait once the keys and checks are used up.
struct KeysUsedUp {};

class KeyScriptConsole : public textwin::Console {
  public:
    // Appends keystroke words: a list of hexadecimal words ("4800 1C0D",
    // commas allowed); false for anything else.
    bool add_words(const std::string &words);
    // Appends the characters of text, each as the word its US key gives.
    void add_text(const std::string &text);
    // Appends a check that runs when the program next waits for a key (or
    // asks whether one waits), before that key is handed over.
    void add_check(std::function<void()> check);
    // The keys still to come.
    int keys_left() const;

    uint8_t read_key() override;
    void present() override {}
    bool key_ready() override;
    uint16_t read_keystroke() override;
    int wait_keystroke(int timeout_ms) override;
    void set_ctrl_c(textwin::CtrlC) override {}
    void put_char(uint8_t) override {}
    void print(const char *text) override { printed_ += text; }

    const std::string &printed() const { return printed_; }

  private:
    struct Step {
        uint16_t word;
        std::function<void()> check; // a check instead of a key when set
    };

    // Runs the checks at the front; whether a key is next.
    bool reach_key();
    uint16_t take();

    std::deque<Step> steps_;
    uint16_t half_read_ = 0; // the extended key whose 0 read_key has returned
    std::string printed_;
};

#endif
