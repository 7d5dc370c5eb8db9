#include "key_decoder.h"

#include <algorithm>
#include <charconv>

#include <textwin/control_codes.h>
#include <textwin/cp437.h>
#include <textwin/keys.h>
#include <textwin/utf8.h>

namespace textwin::detail {

namespace {

// The keys that terminals send as escape sequences, each with its scan code
// plain, with Shift, with Ctrl and with Alt (the PC's enhanced keyboard).
enum NamedKey { kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kIns, kDel, kF1 };

constexpr uint8_t kScanCodes[][4] = {
    {TW_SCAN_HOME, TW_SCAN_HOME, TW_SCAN_CTRL_HOME, TW_SCAN_ALT_HOME},
    {TW_SCAN_UP, TW_SCAN_UP, TW_SCAN_CTRL_UP, TW_SCAN_ALT_UP},
    {TW_SCAN_PGUP, TW_SCAN_PGUP, TW_SCAN_CTRL_PGUP, TW_SCAN_ALT_PGUP},
    {TW_SCAN_LEFT, TW_SCAN_LEFT, TW_SCAN_CTRL_LEFT, TW_SCAN_ALT_LEFT},
    {TW_SCAN_RIGHT, TW_SCAN_RIGHT, TW_SCAN_CTRL_RIGHT, TW_SCAN_ALT_RIGHT},
    {TW_SCAN_END, TW_SCAN_END, TW_SCAN_CTRL_END, TW_SCAN_ALT_END},
    {TW_SCAN_DOWN, TW_SCAN_DOWN, TW_SCAN_CTRL_DOWN, TW_SCAN_ALT_DOWN},
    {TW_SCAN_PGDN, TW_SCAN_PGDN, TW_SCAN_CTRL_PGDN, TW_SCAN_ALT_PGDN},
    {TW_SCAN_INS, TW_SCAN_INS, TW_SCAN_CTRL_INS, TW_SCAN_ALT_INS},
    {TW_SCAN_DEL, TW_SCAN_DEL, TW_SCAN_CTRL_DEL, TW_SCAN_ALT_DEL},
    // F1-F10 run in order in each column.
    {TW_SCAN_F1, TW_SCAN_SHIFT_F1, TW_SCAN_CTRL_F1, TW_SCAN_ALT_F1},
    {TW_SCAN_F1 + 1, TW_SCAN_SHIFT_F1 + 1, TW_SCAN_CTRL_F1 + 1, TW_SCAN_ALT_F1 + 1},
    {TW_SCAN_F1 + 2, TW_SCAN_SHIFT_F1 + 2, TW_SCAN_CTRL_F1 + 2, TW_SCAN_ALT_F1 + 2},
    {TW_SCAN_F1 + 3, TW_SCAN_SHIFT_F1 + 3, TW_SCAN_CTRL_F1 + 3, TW_SCAN_ALT_F1 + 3},
    {TW_SCAN_F1 + 4, TW_SCAN_SHIFT_F1 + 4, TW_SCAN_CTRL_F1 + 4, TW_SCAN_ALT_F1 + 4},
    {TW_SCAN_F1 + 5, TW_SCAN_SHIFT_F1 + 5, TW_SCAN_CTRL_F1 + 5, TW_SCAN_ALT_F1 + 5},
    {TW_SCAN_F1 + 6, TW_SCAN_SHIFT_F1 + 6, TW_SCAN_CTRL_F1 + 6, TW_SCAN_ALT_F1 + 6},
    {TW_SCAN_F1 + 7, TW_SCAN_SHIFT_F1 + 7, TW_SCAN_CTRL_F1 + 7, TW_SCAN_ALT_F1 + 7},
    {TW_SCAN_F1 + 8, TW_SCAN_SHIFT_F1 + 8, TW_SCAN_CTRL_F1 + 8, TW_SCAN_ALT_F1 + 8},
    {TW_SCAN_F1 + 9, TW_SCAN_SHIFT_F1 + 9, TW_SCAN_CTRL_F1 + 9, TW_SCAN_ALT_F1 + 9},
    {TW_SCAN_F11, TW_SCAN_SHIFT_F11, TW_SCAN_CTRL_F11, TW_SCAN_ALT_F11},
    {TW_SCAN_F12, TW_SCAN_SHIFT_F12, TW_SCAN_CTRL_F12, TW_SCAN_ALT_F12},
};

enum Modifier { kPlain, kShift, kCtrl, kAlt };

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Modifier modifier_from_parameter(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    if (bits & 4) {
        return kCtrl;
    }
    if (bits & (2 | 8)) {
        return kAlt;
    }
    return (bits & 1) ? kShift : kPlain;
}

// The keystroke of Alt with an ASCII key; 0 where the PC has none. Alt with
// a letter or a punctuation key is that key's scan code; the digit row has
// codes of its own.
uint16_t alt_keystroke(uint8_t ch) {
    if (ch >= '1' && ch <= '9') {
        return static_cast<uint16_t>((TW_SCAN_ALT_1 + ch - '1') << 8);
    }
    switch (ch) {
    case '0':
        return TW_KEY_ALT_0;
    case '-':
        return TW_KEY_ALT_MINUS;
    case '=':
        return TW_KEY_ALT_EQUALS;
    case TW_DEL:
    case TW_BS:
        return TW_KEY_ALT_BACKSPACE;
    case TW_CR:
        return TW_KEY_ALT_ENTER;
    case TW_TAB:
        return TW_KEY_ALT_TAB;
    default:
        break;
    }
    if (std::string_view("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[];'`\\,./")
            .find(static_cast<char>(ch)) == std::string_view::npos) {
        return 0;
    }
    return static_cast<uint16_t>(tw_key_scan(tw_key_of_char(ch)) << 8);
}

// The key of a "CSI number ~" sequence (VT220, rxvt, the Linux console).
int tilde_key(int number) {
    switch (number) {
    case 1:
    case 7:
        return kHome;
    case 2:
        return kIns;
    case 3:
        return kDel;
    case 4:
    case 8:
        return kEnd;
    case 5:
        return kPageUp;
    case 6:
        return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return kF1 + number - 11;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return kF1 + 5 + number - 17;
    case 23:
    case 24:
        return kF1 + 10 + number - 23;
    default:
        return -1;
    }
}

// The key of a final letter of CSI or SS3 (A-D arrows, H/F Home/End, P-S F1-F4).
int letter_key(char final) {
    switch (final) {
    case 'A':
        return kUp;
    case 'B':
        return kDown;
    case 'C':
        return kRight;
    case 'D':
        return kLeft;
    case 'H':
        return kHome;
    case 'F':
        return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return kF1 + final - 'P';
    default:
        return -1;
    }
}

// rxvt's modified arrows: lower-case finals, Shift after CSI, Ctrl after SS3.
int rxvt_arrow_key(char final) {
    return final >= 'a' && final <= 'd' ? letter_key(static_cast<char>(final - 'a' + 'A')) : -1;
}

// The numeric keypad in application mode (SS3 p-y, M, j-o, X): its
// character with the scan code of the PC's keypad key (with Num Lock on);
// the comma and equals sign, which the PC's keypad lacks, as typed.
uint16_t keypad_keystroke(char final) {
    static constexpr std::string_view kFinals = "pqrstuvwxyMjklmnoX";
    static constexpr std::string_view kCodes = "0123456789\r*+,-./=";
    static constexpr uint8_t kScans[] = {
        TW_SCAN_INS,          TW_SCAN_END,
        TW_SCAN_DOWN,         TW_SCAN_PGDN,
        TW_SCAN_LEFT,         TW_SCAN_KEYPAD_5,
        TW_SCAN_RIGHT,        TW_SCAN_HOME,
        TW_SCAN_UP,           TW_SCAN_PGUP,
        TW_SCAN_ENTER,        TW_SCAN_KEYPAD_STAR,
        TW_SCAN_KEYPAD_PLUS,  0,
        TW_SCAN_KEYPAD_MINUS, TW_SCAN_DEL,
        TW_SCAN_SLASH,        0,
    };
    const size_t at = kFinals.find(final);
    if (at == std::string_view::npos) {
        return 0;
    }
    const auto code = static_cast<uint8_t>(kCodes[at]);
    return kScans[at] == 0 ? tw_key_of_char(code) : static_cast<uint16_t>(kScans[at] << 8 | code);
}

// Parameters "a;b;c" as numbers; an empty one is 0. False when any is not
// a plain number (private markers such as '<' or '?').
bool parse_parameters(std::string_view text, std::vector<int> &out) {
    while (true) {
        const size_t end = text.find(';');
        const std::string_view field = text.substr(0, end);
        int value = 0;
        if (!field.empty()) {
            const auto [rest, error] =
                std::from_chars(field.data(), field.data() + field.size(), value);
            if (error != std::errc() || rest != field.data() + field.size()) {
                return false;
            }
        }
        out.push_back(value);
        if (end == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(end + 1);
    }
}

uint16_t extended(int key, Modifier modifier) {
    return static_cast<uint16_t>(kScanCodes[key][modifier] << 8);
}

// The keystroke of a complete CSI sequence: parameters and final byte. 0
// when the sequence is not a key this decoder knows.
uint16_t csi_keystroke(std::string_view parameter_text, char final) {
    std::vector<int> parameters;
    if (!parse_parameters(parameter_text, parameters)) {
        return 0;
    }
    const bool has_parameters = !parameter_text.empty();
    const int first = parameters[0];
    // "CSI 1;5D" and the older "CSI 5D" carry the modifier.
    const int letter_modifier = parameters.size() >= 2 ? parameters[1] : first;
    int key = -1;
    switch (final) {
    case '~':
        key = tilde_key(first);
        return key < 0
                   ? 0
                   : extended(key,
                              modifier_from_parameter(parameters.size() >= 2 ? parameters[1] : 1));
    case '$': // rxvt: Shift, Ctrl, Ctrl-Shift forms of the "~" keys
    case '^':
    case '@':
        key = has_parameters ? tilde_key(first) : -1;
        return key < 0 ? 0 : extended(key, final == '$' ? kShift : kCtrl);
    case 'Z':
        return TW_KEY_SHIFT_TAB;
    default:
        break;
    }
    // A cursor position report (CSI row;col R) ends like F3 with a
    // modifier (CSI 1;5R): a key has row 1 and a modifier up to 16.
    if (final == 'R' &&
        (parameters.size() > 2 || (parameters.size() == 2 && (first != 1 || parameters[1] > 16)))) {
        return 0;
    }
    key = letter_key(final);
    if (key >= 0) {
        return extended(key, modifier_from_parameter(letter_modifier));
    }
    key = rxvt_arrow_key(final);
    return key < 0 ? 0 : extended(key, kShift);
}

uint16_t ss3_keystroke(std::string_view parameter_text, char final) {
    std::vector<int> parameters;
    if (!parse_parameters(parameter_text, parameters)) {
        return 0;
    }
    const int modifier = parameters.back();
    if (const int key = letter_key(final); key >= 0) {
        return extended(key, modifier_from_parameter(modifier));
    }
    if (const int key = rxvt_arrow_key(final); key >= 0) {
        return extended(key, kCtrl);
    }
    return keypad_keystroke(final);
}

bool is_parameter(uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}
bool is_final(uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}
bool is_parameter_or_intermediate(uint8_t b) {
    return b >= 0x20 && b <= 0x3F;
}

// One key at the front of the bytes held: how many bytes it takes (0: more
// are needed to tell), its keystroke (0: dropped), whether it is a
// character the PC set lacks.
struct Decoded {
    size_t length;
    uint16_t keystroke;
    bool unmapped;
};
constexpr Decoded kNeedMore{0, 0, false};

// A decoded key of bytes from offset start on, as one counted from the front.
Decoded after(size_t start, Decoded key) {
    if (key.length > 0) {
        key.length += start;
    }
    return key;
}

// The second byte of the strings a terminal sends (OSC, DCS, APC, PM and
// SOS: ESC ] colour reports, ESC P status reports, ...), which run to BEL
// or the string terminator, ESC and a backslash.
bool is_string_introducer(uint8_t b) {
    return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X';
}

// The longest of the table's sequences at the front of p; longer_possible
// tells whether p is the start of a longer one.
const KeySequence *table_match(const std::vector<KeySequence> &table, std::string_view p,
                               bool &longer_possible) {
    const KeySequence *match = nullptr;
    for (const KeySequence &sequence : table) {
        if (p.starts_with(sequence.bytes)) {
            if (match == nullptr || sequence.bytes.size() > match->bytes.size()) {
                match = &sequence;
            }
        } else if (std::string_view(sequence.bytes).starts_with(p)) {
            longer_possible = true;
        }
    }
    return match;
}

// A malformed UTF-8 character, dropped whole: its lead byte and the
// continuation bytes after it, up to the length the lead byte announces.
Decoded malformed_utf8(std::string_view p, bool final) {
    const auto announced = static_cast<size_t>(utf8_announced_length(static_cast<uint8_t>(p[0])));
    size_t length = 1;
    while (length < announced && length < p.size() &&
           (static_cast<uint8_t>(p[length]) & 0xC0) == 0x80) {
        ++length;
    }
    if (length < announced && length == p.size() && !final) {
        return kNeedMore;
    }
    return {length, 0, false};
}

// An ordinary character at the front of p, UTF-8 included.
Decoded decode_plain(std::string_view p, bool final) {
    const auto b = static_cast<uint8_t>(p[0]);
    if (b == TW_NUL) {
        return {1, TW_KEY_CTRL_SPACE, false};
    }
    if (b == TW_DEL || b == TW_BS) {
        return {1, TW_KEY_BACKSPACE, false};
    }
    if (b < 0x80) {
        return {1, tw_key_of_char(b), false};
    }
    const Utf8Character ch = decode_utf8(p.data(), p.size());
    if (ch.length == 0) {
        return final ? Decoded{p.size(), 0, false} : kNeedMore;
    }
    if (!ch.valid) {
        return malformed_utf8(p, final);
    }
    const int code = unicode_to_cp437(ch.ch);
    if (code < 0) {
        return {static_cast<size_t>(ch.length), 0, true};
    }
    // No key of its own: scan code 0.
    return {static_cast<size_t>(ch.length), static_cast<uint16_t>(code), false};
}

// A CSI (ESC [) or SS3 (ESC O) sequence at the front of p: parameters,
// intermediates, one final byte.
Decoded decode_control_sequence(std::string_view p, bool final) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(p[i]); };
    const bool csi = p[1] == '[';
    size_t i = 2;
    if (csi && i < p.size() && p[i] == '[') {
        // The Linux console's F1-F5: ESC [ [ A-E.
        if (p.size() < 4) {
            return final ? Decoded{p.size(), 0, false} : kNeedMore;
        }
        if (p[3] >= 'A' && p[3] <= 'E') {
            return {4, extended(kF1 + p[3] - 'A', kPlain), false};
        }
        return {is_final(byte(3)) ? 4u : 3u, 0, false};
    }
    if (csi && i < p.size() && p[i] == 'M') {
        // An X10 mouse report: ESC [ M and three bytes of button and place.
        constexpr size_t kX10Report = 6;
        if (p.size() < kX10Report) {
            return final ? Decoded{p.size(), 0, false} : kNeedMore;
        }
        return {kX10Report, 0, false};
    }
    while (i < p.size() && is_parameter(byte(i))) {
        ++i;
    }
    const size_t parameters_end = i;
    // rxvt's Shift forms end in '$' after a number, a byte that is
    // otherwise an intermediate (as in a mode report, CSI ? 1;2 $ y).
    const bool rxvt_dollar = csi && i < p.size() && p[i] == '$' && i > 2 &&
                             std::all_of(p.begin() + 2, p.begin() + static_cast<std::ptrdiff_t>(i),
                                         [](char c) { return c >= '0' && c <= '9'; });
    while (!rxvt_dollar && i < p.size() && is_intermediate(byte(i))) {
        ++i;
    }
    if (i == p.size()) {
        return final ? Decoded{p.size(), 0, false} : kNeedMore;
    }
    if (!rxvt_dollar && !is_final(byte(i))) {
        return {i, 0, false}; // broken off by a control byte: drop what came so far
    }
    if (i != parameters_end && !rxvt_dollar) {
        return {i + 1, 0, false}; // intermediates: no key sequence has them
    }
    const std::string_view parameters = p.substr(2, parameters_end - 2);
    const char last = p[i];
    return {i + 1, csi ? csi_keystroke(parameters, last) : ss3_keystroke(parameters, last), false};
}

// A string from the terminal at the front of p (ESC, its introducer, at
// least one byte more), dropped whole: up to and with BEL or the string
// terminator (ESC and a backslash), up to an ESC that starts something
// else, or, when final, all that came.
Decoded decode_string(std::string_view p, bool final) {
    for (size_t i = 2; i < p.size(); ++i) {
        const auto b = static_cast<uint8_t>(p[i]);
        if (b == TW_BEL) {
            return {i + 1, 0, false};
        }
        if (b == TW_ESC && i + 1 < p.size()) {
            return {p[i + 1] == '\\' ? i + 2 : i, 0, false};
        }
    }
    // A last ESC may be the start of the terminator.
    return final ? Decoded{p.size(), 0, false} : kNeedMore;
}

// A key that begins with Esc: the Esc key, Alt with a key, or a sequence.
Decoded decode_escape(std::string_view p, bool final) {
    if (p.size() == 1) {
        return final ? Decoded{1, TW_KEY_ESC, false} : kNeedMore;
    }
    const auto second = static_cast<uint8_t>(p[1]);
    if (second == TW_ESC) {
        return {1, TW_KEY_ESC, false}; // Esc pressed twice: the second one starts afresh
    }
    if (second == '[' || second == 'O') {
        return decode_control_sequence(p, final);
    }
    // A string's introducer alone is Alt with that key; with more bytes
    // behind it in one burst, a terminal's string.
    if (is_string_introducer(second) && p.size() > 2) {
        return decode_string(p, final);
    }
    if (is_string_introducer(second) && !final) {
        return kNeedMore;
    }
    if (second < 0x80) {
        if (const uint16_t alt = alt_keystroke(second); alt != 0) {
            return {2, alt, false};
        }
    }
    // Alt with a key the PC has no Alt code for: the key alone.
    return after(1, decode_plain(p.substr(1), final));
}

// A mouse report at the front of p goes out as one event with no
// keystroke, and a malformed one is dropped whole, so that no part of
// either becomes a key. kNotMouse: p holds no report (or, final, only the
// start of one, which the key rules end).
constexpr size_t kNotMouse = ~size_t{0};

size_t decode_mouse_report(std::string_view p, bool final, std::vector<KeyEvent> &out) {
    const SgrMouseParse parse = parse_sgr_mouse(p);
    switch (parse.result) {
    case SgrMouseParse::Result::kNotReport:
        return kNotMouse;
    case SgrMouseParse::Result::kIncomplete:
        // Esc and Esc [ alone are left to the key rules, which wait as well.
        return final || p.size() < kSgrMouseIntroducer.size() ? kNotMouse : 0;
    case SgrMouseParse::Result::kReport:
        out.push_back({std::string(p.substr(0, parse.used)), 0, false, parse.report});
        return parse.used;
    case SgrMouseParse::Result::kMalformed:
        out.push_back({std::string(p.substr(0, parse.used)), 0, false, std::nullopt});
        return parse.used;
    }
    return kNotMouse;
}

} // namespace

std::vector<uint8_t> key_codes(uint16_t keystroke) {
    if (keystroke == 0) {
        return {};
    }
    const uint8_t code = tw_key_char(keystroke);
    if (code != 0) {
        return {code};
    }
    return {0, tw_key_scan(keystroke)};
}

KeyDecoder::KeyDecoder(std::vector<KeySequence> extra) {
    for (KeySequence &sequence : extra) {
        if (!sequence.bytes.empty() && sequence.bytes.size() <= kMaxKeySequence) {
            extra_starts_.set(static_cast<uint8_t>(sequence.bytes[0]));
            extra_.push_back(std::move(sequence));
        }
    }
}

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyEvent> &out) {
    while (!bytes.empty()) {
        if (discarding_ != Discarding::kNone) {
            bytes.remove_prefix(discard(bytes, out));
            continue;
        }
        // Never more than one sequence's worth held: what does not fit waits
        // in bytes until the keys before it are out.
        const size_t take = std::min(bytes.size(), kMaxKeySequence - pending_.size());
        pending_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        decode_pending(false, out);
        if (pending_.size() == kMaxKeySequence) {
            // One sequence fills the whole buffer: no key is that long. A
            // terminal's string goes on to its end; an ESC last in it waits
            // for the byte that says whether it ends the string.
            const bool string = static_cast<uint8_t>(pending_[0]) == TW_ESC &&
                                is_string_introducer(static_cast<uint8_t>(pending_[1]));
            discarding_ = string ? Discarding::kString : Discarding::kSequence;
            if (string && static_cast<uint8_t>(pending_.back()) == TW_ESC) {
                pending_.pop_back();
                discarding_ = Discarding::kStringEscape;
            }
            out.push_back({std::move(pending_), 0, false});
            pending_.clear();
        }
    }
}

void KeyDecoder::flush(std::vector<KeyEvent> &out) {
    if (discarding_ == Discarding::kStringEscape) {
        out.push_back({"\x1b", 0, false}); // the end of a string, cut short
    }
    discarding_ = Discarding::kNone; // a quiet time ends even an overlong sequence
    decode_pending(true, out);
}

size_t KeyDecoder::discard(std::string_view bytes, std::vector<KeyEvent> &out) {
    size_t used = 0;
    if (discarding_ == Discarding::kStringEscape) {
        // The ESC held back ends the string with a backslash; before
        // anything else it starts the next key.
        discarding_ = Discarding::kNone;
        if (bytes[0] == '\\') {
            out.push_back({"\x1b\\", 0, false});
            return 1;
        }
        pending_.assign(1, static_cast<char>(TW_ESC));
        return 0;
    }
    if (discarding_ == Discarding::kString) {
        // A string goes on to BEL or ESC and a backslash, which go with it, or to an ESC
        // that starts something else.
        while (used < bytes.size()) {
            const auto b = static_cast<uint8_t>(bytes[used]);
            if (b == TW_BEL) {
                ++used;
                discarding_ = Discarding::kNone;
                break;
            }
            if (b == TW_ESC && used + 1 == bytes.size()) {
                discarding_ = Discarding::kStringEscape;
                if (used > 0) {
                    out.push_back({std::string(bytes.substr(0, used)), 0, false});
                }
                return used + 1;
            }
            if (b == TW_ESC) {
                used += bytes[used + 1] == '\\' ? 2 : 0;
                discarding_ = Discarding::kNone;
                break;
            }
            ++used;
        }
    } else {
        // The parameter and intermediate bytes of the sequence go on; its
        // final byte ends it and goes with it; any other byte is the next
        // key's.
        while (used < bytes.size() &&
               is_parameter_or_intermediate(static_cast<uint8_t>(bytes[used]))) {
            ++used;
        }
        if (used < bytes.size()) {
            discarding_ = Discarding::kNone;
            if (is_final(static_cast<uint8_t>(bytes[used]))) {
                ++used;
            }
        }
    }
    if (used > 0) {
        out.push_back({std::string(bytes.substr(0, used)), 0, false});
    }
    return used;
}

void KeyDecoder::decode_pending(bool final, std::vector<KeyEvent> &out) {
    size_t at = 0;
    while (at < pending_.size()) {
        const size_t used = decode_one(at, final, out);
        if (used == 0) {
            break;
        }
        at += used;
    }
    pending_.erase(0, at);
}

size_t KeyDecoder::decode_one(size_t at, bool final, std::vector<KeyEvent> &out) {
    const std::string_view p = std::string_view(pending_).substr(at);
    if (const size_t used = decode_mouse_report(p, final, out); used != kNotMouse) {
        return used;
    }
    bool longer_possible = false;
    const KeySequence *match = extra_starts_.test(static_cast<uint8_t>(p[0]))
                                   ? table_match(extra_, p, longer_possible)
                                   : nullptr;
    if (longer_possible && !final) {
        return 0;
    }
    const Decoded key = match != nullptr ? Decoded{match->bytes.size(), match->keystroke, false}
                        : static_cast<uint8_t>(p[0]) == TW_ESC ? decode_escape(p, final)
                                                               : decode_plain(p, final);
    if (key.length > 0) {
        out.push_back({std::string(p.substr(0, key.length)), key.keystroke, key.unmapped});
    }
    return key.length;
}

} // namespace textwin::detail
