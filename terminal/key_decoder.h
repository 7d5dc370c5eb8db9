// Turns the bytes a terminal sends into the PC's key codes: an ordinary key
// as its code, an extended key as 0 followed by its scan code. Pure: bytes
// in, keys out, so it runs without a terminal.
#ifndef TEXTWIN_TERMINAL_KEY_DECODER_H
#define TEXTWIN_TERMINAL_KEY_DECODER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace textwin::detail {

// PC scan codes of the extended keys, as they follow a 0 code.
namespace scan {
inline constexpr uint8_t kShiftTab = 0x0F;
inline constexpr uint8_t kF1 = 0x3B; // F1-F10 are 0x3B-0x44
inline constexpr uint8_t kHome = 0x47;
inline constexpr uint8_t kUp = 0x48;
inline constexpr uint8_t kPageUp = 0x49;
inline constexpr uint8_t kLeft = 0x4B;
inline constexpr uint8_t kRight = 0x4D;
inline constexpr uint8_t kEnd = 0x4F;
inline constexpr uint8_t kDown = 0x50;
inline constexpr uint8_t kPageDown = 0x51;
inline constexpr uint8_t kInsert = 0x52;
inline constexpr uint8_t kDelete = 0x53;
inline constexpr uint8_t kF11 = 0x85;
inline constexpr uint8_t kF12 = 0x86;
inline constexpr uint8_t kCtrlSpace = 0x03; // Ctrl-Space is 0 then 0x03 on the PC
} // namespace scan

// One key as the terminal sent it and as the PC would report it.
struct KeyEvent {
    std::string bytes;          // the bytes the terminal sent for this key
    std::vector<uint8_t> codes; // one code, or 0 and a scan code; none when dropped
    bool unmapped = false;      // a character the PC set lacks (dropped: ring the bell)
};

// A byte sequence and the codes it stands for, e.g. from the terminal's
// description of its keys.
struct KeySequence {
    std::string bytes;
    std::vector<uint8_t> codes;
};

// Decodes a byte stream key by key. Sequences may arrive split over several
// feed() calls; a sequence that has begun but not ended is held until more
// bytes come or until the caller, after a short quiet time, calls flush():
// a lone Esc is then the Esc key, and a truncated sequence is dropped.
//
// Understood besides the extra sequences: the cursor and editing keys and
// F1-F12 as xterm, VTE terminals, tmux and screen, rxvt and the Linux console
// send them (both cursor-key modes, xterm's modifier forms such as ESC[1;5D),
// Shift-Tab, Alt as an Esc prefix, Backspace as 0x7F or 0x08, Ctrl-Space as
// NUL, UTF-8 characters. Unknown or malformed sequences are dropped whole.
class KeyDecoder {
  public:
    // extra: sequences recognised before the built-in ones (the terminal's
    // own key descriptions); a sequence of the form ESC x here is not Alt-x.
    explicit KeyDecoder(std::vector<KeySequence> extra = {});

    // Decodes bytes, appending each complete key to out.
    void feed(std::string_view bytes, std::vector<KeyEvent> &out);
    // True while the start of a sequence waits for its end.
    bool waiting() const { return !pending_.empty(); }
    // Ends the wait: decodes what is held as complete, appending to out.
    void flush(std::vector<KeyEvent> &out);

  private:
    // Decodes from the start of pending_; returns the bytes used, or 0 when
    // more bytes are needed (and final is false).
    size_t decode_one(bool final, std::vector<KeyEvent> &out);

    std::vector<KeySequence> extra_;
    std::string pending_;
};

} // namespace textwin::detail

#endif
