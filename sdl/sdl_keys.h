// SDL's key and text events turned into the PC's keystroke words: the scan
// code of the key's position (SDL's scancodes are positions on the US
// layout, as the PC's are) and the character the layout gives it.
#ifndef TEXTWIN_SDL_SDL_KEYS_H
#define TEXTWIN_SDL_SDL_KEYS_H

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace textwin::detail {

// The word of a key pressed with the modifiers mod, where the key alone
// makes it: the keys without a character (cursor keys, F1-F12, Enter, Esc,
// Tab, Backspace, the keypad without Num Lock), and every key with Ctrl or
// Alt. -1 where the character comes as text (a character key with at most
// Shift) and for keys the PC gives no word (Ctrl-1, the modifiers alone).
int key_word(SDL_Scancode key, uint16_t mod);

// The PC scan code of a key's position, 0 for none.
uint8_t pc_scan_code(SDL_Scancode key);

// Turns the stream of SDL events into keystroke words: a key down that makes
// its word gives it at once; a character key's down waits for the text it
// types, whose characters code page 437 has become words with that key's
// scan code (the first of them; any more, as from an input method, with
// scan code 0). Text a key with Ctrl or Alt makes as well is dropped.
class KeyTranslator {
  public:
    // Appends the words event gives to words; characters code page 437
    // lacks are counted in dropped().
    void take(const SDL_Event &event, std::vector<uint16_t> &words);
    int dropped() const { return dropped_; }

  private:
    uint8_t text_scan_ = 0;     // the scan code the next text's character takes
    bool swallow_text_ = false; // the last key made its word itself
    int dropped_ = 0;
};

} // namespace textwin::detail

#endif
