#include "terminal/key_decoder.h"

#include <charconv>

#include <textwin/cp437.h>

namespace textwin::detail {

namespace {

constexpr uint8_t kEsc = 0x1B;

// The keys that terminals send as escape sequences, each with its scan code
// plain, with Shift, with Ctrl and with Alt (the PC's enhanced keyboard).
enum NamedKey { kHome, kUp, kPageUp, kLeft, kRight, kEnd, kDown, kPageDown, kIns, kDel, kF1 };

constexpr uint8_t kScanCodes[][4] = {
    {0x47, 0x47, 0x77, 0x97}, // Home
    {0x48, 0x48, 0x8D, 0x98}, // Up
    {0x49, 0x49, 0x84, 0x99}, // PgUp
    {0x4B, 0x4B, 0x73, 0x9B}, // Left
    {0x4D, 0x4D, 0x74, 0x9D}, // Right
    {0x4F, 0x4F, 0x75, 0x9F}, // End
    {0x50, 0x50, 0x91, 0xA0}, // Down
    {0x51, 0x51, 0x76, 0xA1}, // PgDn
    {0x52, 0x52, 0x92, 0xA2}, // Ins
    {0x53, 0x53, 0x93, 0xA3}, // Del
    {0x3B, 0x54, 0x5E, 0x68}, // F1
    {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71}, // F10
    {0x85, 0x87, 0x89, 0x8B},                                                     // F11
    {0x86, 0x88, 0x8A, 0x8C},                                                     // F12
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

// Scan codes of Alt with an ASCII key; 0 where the PC has none.
uint8_t alt_scan_code(uint8_t ch) {
    static constexpr std::string_view kRows[] = {"qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static constexpr uint8_t kRowStarts[] = {0x10, 0x1E, 0x2B};
    if (ch >= 'A' && ch <= 'Z') {
        ch = static_cast<uint8_t>(ch - 'A' + 'a');
    }
    for (int row = 0; row < 3; ++row) {
        const size_t at = kRows[row].find(static_cast<char>(ch));
        if (at != std::string_view::npos) {
            return static_cast<uint8_t>(kRowStarts[row] + at);
        }
    }
    if (ch >= '1' && ch <= '9') {
        return static_cast<uint8_t>(0x78 + ch - '1');
    }
    switch (ch) {
    case '0':
        return 0x81;
    case '-':
        return 0x82;
    case '=':
        return 0x83;
    case 0x7F:
    case 0x08:
        return 0x0E; // Alt-Backspace
    case 0x0D:
        return 0x1C; // Alt-Enter
    case 0x09:
        return 0xA5; // Alt-Tab
    default:
        return 0;
    }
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

// The numeric keypad in application mode (SS3 p-y, M, j-o, X).
int keypad_code(char final) {
    static constexpr std::string_view kFinals = "pqrstuvwxyMjklmnoX";
    static constexpr std::string_view kCodes = "0123456789\r*+,-./=";
    const size_t at = kFinals.find(final);
    return at == std::string_view::npos ? -1 : kCodes[at];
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

std::vector<uint8_t> extended(int key, Modifier modifier) {
    return {0, kScanCodes[key][modifier]};
}

// Codes for a complete CSI sequence: parameters and final byte. Empty when
// the sequence is not a key this decoder knows.
std::vector<uint8_t> csi_codes(std::string_view parameter_text, char final) {
    std::vector<int> parameters;
    if (!parse_parameters(parameter_text, parameters)) {
        return {};
    }
    const bool has_parameters = !parameter_text.empty();
    const int first = parameters[0];
    // "CSI 1;5D" and the older "CSI 5D" carry the modifier.
    const int letter_modifier = parameters.size() >= 2 ? parameters[1] : first;
    int key = -1;
    switch (final) {
    case '~': {
        key = tilde_key(first);
        return key < 0
                   ? std::vector<uint8_t>{}
                   : extended(key,
                              modifier_from_parameter(parameters.size() >= 2 ? parameters[1] : 1));
    }
    case '$': // rxvt: Shift, Ctrl, Ctrl-Shift forms of the "~" keys
    case '^':
    case '@':
        key = has_parameters ? tilde_key(first) : -1;
        return key < 0 ? std::vector<uint8_t>{} : extended(key, final == '$' ? kShift : kCtrl);
    case 'Z':
        return {0, scan::kShiftTab};
    default:
        break;
    }
    key = letter_key(final);
    if (key >= 0) {
        return extended(key, modifier_from_parameter(letter_modifier));
    }
    key = rxvt_arrow_key(final);
    return key < 0 ? std::vector<uint8_t>{} : extended(key, kShift);
}

std::vector<uint8_t> ss3_codes(std::string_view parameter_text, char final) {
    std::vector<int> parameters;
    if (!parse_parameters(parameter_text, parameters)) {
        return {};
    }
    const int modifier = parameters.back();
    if (const int key = letter_key(final); key >= 0) {
        return extended(key, modifier_from_parameter(modifier));
    }
    if (const int key = rxvt_arrow_key(final); key >= 0) {
        return extended(key, kCtrl);
    }
    if (const int code = keypad_code(final); code >= 0) {
        return {static_cast<uint8_t>(code)};
    }
    return {};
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

} // namespace

KeyDecoder::KeyDecoder(std::vector<KeySequence> extra) : extra_(std::move(extra)) {}

void KeyDecoder::feed(std::string_view bytes, std::vector<KeyEvent> &out) {
    pending_.append(bytes);
    while (!pending_.empty()) {
        const size_t used = decode_one(false, out);
        if (used == 0) {
            return;
        }
        pending_.erase(0, used);
    }
}

void KeyDecoder::flush(std::vector<KeyEvent> &out) {
    while (!pending_.empty()) {
        pending_.erase(0, decode_one(true, out));
    }
}

size_t KeyDecoder::decode_one(bool final, std::vector<KeyEvent> &out) {
    const std::string_view p = pending_;
    const auto emit = [&](size_t length, std::vector<uint8_t> codes, bool unmapped = false) {
        out.push_back({std::string(p.substr(0, length)), std::move(codes), unmapped});
        return length;
    };
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(p[i]); };

    const KeySequence *match = nullptr;
    bool longer_possible = false;
    for (const KeySequence &sequence : extra_) {
        if (sequence.bytes.empty()) {
            continue;
        }
        if (p.starts_with(sequence.bytes)) {
            if (match == nullptr || sequence.bytes.size() > match->bytes.size()) {
                match = &sequence;
            }
        } else if (std::string_view(sequence.bytes).starts_with(p)) {
            longer_possible = true;
        }
    }
    if (longer_possible && !final) {
        return 0;
    }
    if (match != nullptr) {
        return emit(match->bytes.size(), match->codes);
    }

    // An ordinary character, UTF-8 included, starting at offset start.
    const auto plain = [&](size_t start) -> size_t {
        const uint8_t b = byte(start);
        if (b == 0x00) {
            return emit(start + 1, {0, scan::kCtrlSpace});
        }
        if (b == 0x7F || b == 0x08) {
            return emit(start + 1, {0x08});
        }
        if (b < 0x80) {
            return emit(start + 1, {b});
        }
        if (b < 0xC2 || b > 0xF4) {
            return emit(start + 1, {}); // not a UTF-8 lead byte
        }
        const size_t length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t ch = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < length; ++k) {
            if (start + k >= p.size()) {
                return final ? emit(p.size(), {}) : 0;
            }
            if ((byte(start + k) & 0xC0) != 0x80) {
                return emit(start + k, {});
            }
            ch = (ch << 6) | (byte(start + k) & 0x3F);
        }
        const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
        if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
            return emit(start + length, {});
        }
        const int code = unicode_to_cp437(ch);
        if (code < 0) {
            return emit(start + length, {}, true);
        }
        return emit(start + length, {static_cast<uint8_t>(code)});
    };

    if (byte(0) != kEsc) {
        return plain(0);
    }
    if (p.size() == 1) {
        return final ? emit(1, {kEsc}) : 0;
    }
    const uint8_t second = byte(1);
    if (second == kEsc) {
        return emit(1, {kEsc}); // Esc pressed twice: the second one starts afresh
    }
    if (second != '[' && second != 'O') {
        if (second < 0x80) {
            if (const uint8_t alt = alt_scan_code(second); alt != 0) {
                return emit(2, {0, alt});
            }
        }
        return plain(1); // Alt with a key the PC has no Alt code for: the key alone
    }

    // CSI or SS3: parameters, intermediates, one final byte.
    const bool csi = second == '[';
    size_t i = 2;
    if (csi && i < p.size() && p[i] == '[') {
        // The Linux console's F1-F5: ESC [ [ A-E.
        if (p.size() < 4) {
            return final ? emit(p.size(), {}) : 0;
        }
        if (p[3] >= 'A' && p[3] <= 'E') {
            return emit(4, extended(kF1 + p[3] - 'A', kPlain));
        }
        return emit(is_final(byte(3)) ? 4 : 3, {});
    }
    while (i < p.size() && is_parameter(byte(i))) {
        ++i;
    }
    const size_t parameters_end = i;
    // rxvt's Shift forms end in '$', a byte that is otherwise an intermediate.
    const bool rxvt_dollar = csi && i < p.size() && p[i] == '$' && i > 2;
    while (!rxvt_dollar && i < p.size() && is_intermediate(byte(i))) {
        ++i;
    }
    if (i == p.size()) {
        return final ? emit(p.size(), {}) : 0;
    }
    if (!rxvt_dollar && !is_final(byte(i))) {
        return emit(i, {}); // broken off by a control byte: drop what came so far
    }
    if (i != parameters_end && !rxvt_dollar) {
        return emit(i + 1, {}); // intermediates: no key sequence has them
    }
    const std::string_view parameters = p.substr(2, parameters_end - 2);
    const char last = p[i];
    return emit(i + 1, csi ? csi_codes(parameters, last) : ss3_codes(parameters, last));
}

} // namespace textwin::detail
