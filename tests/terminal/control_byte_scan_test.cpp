// Every cell value (each of the 256 codes in each of the 256 attributes, in
// a colour and in the monochrome mode) drawn for every checked terminal
// type, in a UTF-8 locale and in the C locale, the bytes read
// back with the description's own sequences: outside them, no control
// byte (C0, DEL, C1, or their code points in UTF-8) goes out as a glyph,
// and UTF-8 output is well formed.
#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "faulty_screen.h"
#include "terminal/display_renderer.h"
#include "terminal/handover.h"
#include "terminal/terminfo.h"
#include <textwin/simulated_display.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

bool is_c0_or_del(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The sequences a description's strings are made of, for reading output
// back: its fixed strings whole, and the shapes its parameterised ones
// take (CSI and ESC sequences, and VT52's ESC Y with two position bytes).
class DescribedSequences {
  public:
    explicit DescribedSequences(const TerminalCaps &caps) {
        const std::string *const fixed[] = {
            &caps.clear,
            &caps.sgr0,
            &caps.bold,
            &caps.blink,
            &caps.underline,
            &caps.reverse,
            &caps.orig_pair,
            &caps.enter_acs,
            &caps.exit_acs,
            &caps.enable_acs,
            &caps.cursor_invisible,
            &caps.cursor_normal,
            &caps.cursor_visible,
            &caps.carriage_return,
            &caps.cursor_left,
            &caps.cursor_right,
            &caps.cursor_up,
            &caps.cursor_down,
            &caps.cursor_home,
            &caps.enter_ca,
            &caps.exit_ca,
            &caps.keypad_xmit,
            &caps.keypad_local,
            &caps.bell,
            &caps.reset_cursor_style,
            &caps.insert_character,
            &caps.delete_character,
        };
        for (const std::string *text : fixed) {
            if (!text->empty()) {
                fixed_.insert(*text);
            }
        }
        vt52_addressing_ = caps.cursor_address.starts_with("\x1bY");
        // A bare control in the description's own strings (a line feed
        // moving down, shift-out) may start a sequence of one byte.
        for (const std::string &text : fixed_) {
            if (!text.empty() && is_c0_or_del(static_cast<unsigned char>(text[0])) &&
                text[0] != '\x1b' && text.size() == 1) {
                single_controls_.insert(text[0]);
            }
        }
        single_controls_.insert('\r'); // the give-back's line end and the
        single_controls_.insert('\n'); // renderer's own moves down
    }

    // The length of the description's sequence at the start of bytes; 0
    // when none starts there.
    size_t sequence_at(std::string_view bytes) const {
        size_t longest = 0;
        for (const std::string &text : fixed_) {
            if (text.size() > longest && bytes.starts_with(text)) {
                longest = text.size();
            }
        }
        if (longest > 0 || bytes.empty()) {
            return longest;
        }
        if (bytes[0] != '\x1b') {
            return single_controls_.contains(bytes[0]) ? 1 : 0;
        }
        if (vt52_addressing_ && bytes.starts_with("\x1bY")) {
            return bytes.size() >= 4 ? 4 : 0;
        }
        size_t at = 1;
        if (at < bytes.size() && bytes[at] == '[') { // CSI: parameters, intermediates, final
            ++at;
            while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) {
                ++at;
            }
        }
        while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) {
            ++at;
        }
        return at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x7E ? at + 1 : 0;
    }

  private:
    std::set<std::string> fixed_;
    std::set<char> single_controls_;
    bool vt52_addressing_ = false;
};

// The first glyph in bytes that is a control, or UTF-8 that is not well
// formed; empty when there is none.
std::string stray_control(std::string_view bytes, const DescribedSequences &sequences, bool utf8) {
    for (size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const std::string where = " at byte " + std::to_string(at);
        if (is_c0_or_del(byte)) {
            const size_t length = sequences.sequence_at(bytes.substr(at));
            if (length == 0) {
                return "control byte " + std::to_string(byte) + where;
            }
            at += length;
            continue;
        }
        if (!utf8 || byte < 0x80) {
            if (byte >= 0x80 && byte < 0xA0) {
                return "C1 byte " + std::to_string(byte) + where;
            }
            ++at;
            continue;
        }
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        if (length == 0 || at + length > bytes.size()) {
            return "UTF-8 lead byte " + std::to_string(byte) + where;
        }
        char32_t point = byte & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) {
                return "UTF-8 continuation byte " + std::to_string(next) + where;
            }
            point = point << 6 | (next & 0x3F);
        }
        if (point >= 0x80 && point < 0xA0) {
            return "C1 control U+" + std::to_string(static_cast<unsigned>(point)) + where;
        }
        at += length;
    }
    return {};
}

TEST(ControlByteScanTest, NoCellValueSendsAControlByteAsAGlyph) {
    ASSERT_TRUE(use_test_terminfo()) << "tic is part of ncurses";
    constexpr int kColumns = 80, kRows = 25;
    for (const char *term : checked_terms()) {
        TerminalCaps caps;
        ASSERT_TRUE(load_terminal_caps(term, -1, caps)) << term;
        const DescribedSequences sequences(caps);
        for (const bool utf8 : {true, false}) {
            for (const uint8_t mode : {0x03, 0x07}) {
                SCOPED_TRACE(testing::Message() << term << (utf8 ? ", UTF-8" : ", no UTF-8")
                                                << ", mode " << int{mode});
                SimulatedDisplay display;
                VideoRegisters set_mode{mode, 0, 0, 0};
                display.service(set_mode);
                DisplayRenderer renderer(caps, utf8, true);
                std::string bytes = take_over_bytes(caps);
                int sent = 0;
                for (int attribute = 0; attribute < 256; ++attribute) {
                    // The 256 codes in this attribute, in the first rows.
                    for (int code = 0; code < 256; ++code) {
                        display.set_cell(0, code % kColumns, code / kColumns,
                                         static_cast<Cell>(attribute << 8 | code));
                    }
                    renderer.render(display, kColumns, kRows, bytes);
                    const std::string stray = stray_control(bytes, sequences, utf8);
                    ASSERT_EQ(stray, "") << "in attribute " << attribute;
                    sent += static_cast<int>(bytes.size());
                    bytes.clear();
                }
                bytes = give_back_bytes(caps);
                EXPECT_EQ(stray_control(bytes, sequences, utf8), "") << "giving back";
                EXPECT_GT(sent, 256 * 256);
            }
        }
    }
}

} // namespace
