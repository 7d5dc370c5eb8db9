// A console that hands a program a fixed list of keystrokes and, when the
// program waits for one more, stops it there: the run whose screen
// textwin-snap pictures.
#ifndef TEXTWIN_TOOLS_SNAP_KEY_SCRIPT_H
#define TEXTWIN_TOOLS_SNAP_KEY_SCRIPT_H

#include <cstdint>
#include <deque>
#include <string>

#include <textwin/terminal.h>

// Thrown from a key read or wait once the keys are used up.
struct KeysUsedUp {};

class KeyScriptConsole : public textwin::Console {
  public:
    // Appends keystroke words: a list of hexadecimal words ("4800 1C0D",
    // commas allowed); false for anything else.
    bool add_words(const std::string &words);
    // Appends the characters of text, each as the word its US key gives.
    void add_text(const std::string &text);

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
    uint16_t take();

    std::deque<uint16_t> words_;
    uint16_t half_read_ = 0; // the extended key whose 0 read_key has returned
    std::string printed_;
};

#endif
