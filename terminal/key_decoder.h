// Turns the bytes a terminal sends into the PC's keystrokes: one keystroke
// word per key (scan code high, character low, as <textwin/keys.h> names
// them), or as the PC's key codes one at a time, an ordinary key as its code
// and an extended key as 0 followed by its scan code. Pure: bytes in, keys
// out, so it runs without a terminal.
//
// Owns: the bytes of a sequence not yet complete. No descriptor.
#ifndef TEXTWIN_TERMINAL_KEY_DECODER_H
#define TEXTWIN_TERMINAL_KEY_DECODER_H

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mouse_report.h"

namespace textwin::detail {

// One key as the terminal sent it and as the PC would report it.
struct KeyEvent {
    std::string bytes;      // the bytes the terminal sent for this key
    uint16_t keystroke = 0; // the keystroke word; 0 when the key is dropped
    bool unmapped = false;  // a character the PC set lacks (dropped: ring the bell)
    std::optional<MouseReport> mouse = std::nullopt; // an SGR mouse report (1006), never a key
};

// The key codes of a keystroke as read_key hands them over one at a time:
// the character code when it is not 0, else 0 and then the scan code. Empty
// for 0, a dropped key.
std::vector<uint8_t> key_codes(uint16_t keystroke);

// A byte sequence and the keystroke it stands for, e.g. from the terminal's
// description of its keys.
struct KeySequence {
    std::string bytes;
    uint16_t keystroke;
};

// More than any terminal sends for one key (the longest real sequences,
// mouse reports, stay under 32 bytes): a sequence still unfinished at this
// length is dropped, in pieces, as it arrives.
inline constexpr size_t kMaxKeySequence = 64;

// Decodes a byte stream key by key. Sequences may arrive split over several
// feed() calls; a sequence that has begun but not ended is held until more
// bytes come or until the caller, after a short quiet time, calls flush():
// a lone Esc is then the Esc key, and a truncated sequence is dropped.
//
// Understood besides the extra sequences: the cursor and editing keys and
// F1-F12 as xterm, VTE terminals, tmux and screen, rxvt and the Linux console
// send them (both cursor-key modes, xterm's modifier forms such as ESC[1;5D),
// Shift-Tab, Alt as an Esc prefix, Backspace as 0x7F or 0x08, Ctrl-Space as
// NUL, UTF-8 characters. Unknown or malformed sequences are dropped whole,
// and so are what terminals send unasked or in reply: strings (OSC, DCS,
// APC, PM, SOS: ESC ] P _ ^ or X, then up to BEL or ESC \), mouse reports
// (X10's ESC [ M and three bytes, SGR's ESC [ < ... M or m), cursor position
// reports (ESC [ row ; col R, but for row 1 and a column up to 16, which is
// F3 with a modifier), device attribute and mode reports. A string's
// introducer with nothing after it in one burst is Alt with that key, as a
// lone Esc is the Esc key.
//
// Whatever the input, the time is linear in its length and the decoder
// holds fewer than kMaxKeySequence bytes between calls. A sequence that
// reaches that length unfinished (ESC [ and then endless digits) becomes a
// dropped key of the bytes so far, and its further parameter and
// intermediate bytes become dropped keys as they arrive, up to and including
// its final byte; decoding starts afresh after it, or at the next flush().
// A string that reaches that length is dropped likewise up to its end (BEL,
// ESC \, or an ESC that starts something else) or the next flush().
class KeyDecoder {
  public:
    // extra: sequences recognised before the built-in ones (the terminal's
    // own key descriptions); a sequence of the form ESC x here is not Alt-x.
    // Empty sequences and ones longer than kMaxKeySequence are left out.
    explicit KeyDecoder(std::vector<KeySequence> extra = {});

    // Decodes bytes, appending each complete key to out.
    void feed(std::string_view bytes, std::vector<KeyEvent> &out);
    // True while the start of a sequence waits for its end.
    bool waiting() const { return !pending_.empty() || discarding_ != Discarding::kNone; }
    // Ends the wait: decodes what is held as complete, appending to out.
    void flush(std::vector<KeyEvent> &out);
    // How many bytes are held for a sequence not yet complete.
    size_t held() const { return pending_.size(); }

  private:
    // Decodes the keys complete in pending_ (all of it when final), and
    // removes their bytes.
    void decode_pending(bool final, std::vector<KeyEvent> &out);
    // Decodes from offset at of pending_; returns the bytes used, or 0 when
    // more bytes are needed (and final is false).
    size_t decode_one(size_t at, bool final, std::vector<KeyEvent> &out);
    // Drops the rest of an overlong sequence from the front of bytes;
    // returns how many bytes it took.
    size_t discard(std::string_view bytes, std::vector<KeyEvent> &out);

    std::vector<KeySequence> extra_;
    // The bytes some sequence of extra_ begins with: a key that begins with
    // another byte is not looked for there.
    std::bitset<256> extra_starts_;
    std::string pending_;
    // Inside a sequence or a terminal's string that grew too long; at the
    // ESC that may end such a string.
    enum class Discarding { kNone, kSequence, kString, kStringEscape };
    Discarding discarding_ = Discarding::kNone;
};

} // namespace textwin::detail

#endif
