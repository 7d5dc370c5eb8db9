// The SGR mouse reports terminals send, decoded: a table of bytes and the
// report or the verdict they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/mouse_report.h"
#include <textwin/keys.h>

using textwin::detail::KeyDecoder;
using textwin::detail::KeyEvent;
using textwin::detail::MouseReport;
using textwin::detail::parse_sgr_mouse;
using textwin::detail::SgrMouseParse;
using Action = MouseReport::Action;
using Result = SgrMouseParse::Result;

namespace {

// Checks two layers against tables of literal byte strings: the parser alone, which gives a
// verdict, a count of bytes used and a report, and then the key decoder, which has to pick the
// same kind of reports out of a stream of keys. Small builders make the expected reports, and
// describe() turns expected and parsed reports into text so that one comparison covers their
// fields. The decoder tests feed bytes, flush, and only then compare the events collected.
struct ReportCase {
    const char *what;
    std::string bytes;
    MouseReport expected;
};

// Positions are 0-based here while the bytes count from 1, so "80;25" is expected as 79, 24.
// Fields not set here keep the values of a new MouseReport.
MouseReport report(Action action, int button, int col, int row) {
    MouseReport r;
    r.action = action;
    r.button = button;
    r.col = col;
    r.row = row;
    return r;
}

MouseReport with_keys(MouseReport r, bool shift, bool alt, bool ctrl) {
    r.shift = shift;
    r.alt = alt;
    r.ctrl = ctrl;
    return r;
}

// A wheel report has button -1, and the sign of steps is the direction: -1 for code 64 (up), 1 for
// code 65 (down).
MouseReport wheel(int steps, int col, int row) {
    MouseReport r = report(Action::kWheel, -1, col, row);
    r.wheel = steps;
    return r;
}

std::string describe(const MouseReport &r) {
    return "action " + std::to_string(static_cast<int>(r.action)) + " button " +
           std::to_string(r.button) + " wheel " + std::to_string(r.wheel) + " at " +
           std::to_string(r.col) + "," + std::to_string(r.row) + (r.shift ? " shift" : "") +
           (r.alt ? " alt" : "") + (r.ctrl ? " ctrl" : "");
}

TEST(SgrMouseReport, ReportsAsTerminalsSendThem) {
    // The first number is a sum of bits: the low two pick the button, 4 is shift, 8 alt, 16 ctrl,
    // 32 motion and 64 the wheel. So 52 = 32 + 16 + 4 is a left drag with ctrl and shift, and 81 =
    // 64 + 16 + 1 is a ctrl-wheel step down. Middle and right change places: code 1 becomes button
    // 2 and code 2 button 1. A huge column ends as 65535 - 1 = 65534, and column 0 stays 0 instead
    // of becoming -1.
    const ReportCase cases[] = {
        {"left press, 1-based cells", "\x1b[<0;1;1M", report(Action::kPress, 0, 0, 0)},
        {"middle press", "\x1b[<1;10;5M", report(Action::kPress, 2, 9, 4)},
        {"right press", "\x1b[<2;80;25M", report(Action::kPress, 1, 79, 24)},
        {"left release names its button", "\x1b[<0;3;4m", report(Action::kRelease, 0, 2, 3)},
        {"right release", "\x1b[<2;3;4m", report(Action::kRelease, 1, 2, 3)},
        {"a release that names no button", "\x1b[<3;3;4m", report(Action::kRelease, -1, 2, 3)},
        {"motion, no button (1003)", "\x1b[<35;7;8M", report(Action::kMotion, -1, 6, 7)},
        {"drag with the left button", "\x1b[<32;7;8M", report(Action::kMotion, 0, 6, 7)},
        {"drag with the right button", "\x1b[<34;7;8M", report(Action::kMotion, 1, 6, 7)},
        {"wheel up", "\x1b[<64;12;3M", wheel(-1, 11, 2)},
        {"wheel down", "\x1b[<65;12;3M", wheel(1, 11, 2)},
        {"shift-click", "\x1b[<4;2;2M",
         with_keys(report(Action::kPress, 0, 1, 1), true, false, false)},
        {"alt-click", "\x1b[<8;2;2M",
         with_keys(report(Action::kPress, 0, 1, 1), false, true, false)},
        {"ctrl-click", "\x1b[<16;2;2M",
         with_keys(report(Action::kPress, 0, 1, 1), false, false, true)},
        {"ctrl-shift drag", "\x1b[<52;2;2M",
         with_keys(report(Action::kMotion, 0, 1, 1), true, false, true)},
        {"ctrl-wheel", "\x1b[<81;2;2M", with_keys(wheel(1, 1, 1), false, false, true)},
        {"a position past any screen", "\x1b[<0;300;1000M", report(Action::kPress, 0, 299, 999)},
        {"a huge number saturates", "\x1b[<0;99999999999;5M", report(Action::kPress, 0, 65534, 4)},
        {"column 0 from a terminal that counts from 0", "\x1b[<0;0;0M",
         report(Action::kPress, 0, 0, 0)},
        {"leading zeros", "\x1b[<00;007;01M", report(Action::kPress, 0, 6, 0)},
        {"sideways wheel: nothing the PC has", "\x1b[<66;1;1M", report(Action::kOther, -1, 0, 0)},
        {"button 8: nothing the PC has", "\x1b[<128;1;1M", report(Action::kOther, -1, 0, 0)},
        {"a wheel release: nothing", "\x1b[<64;1;1m", report(Action::kOther, -1, 0, 0)},
    };
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The extra x plays the next input in the buffer; if used counted it, the caller would
        // lose a key.
        const SgrMouseParse parse = parse_sgr_mouse(c.bytes + "x");
        // A failure here ends the whole test, because used and the report are only worth comparing
        // once the verdict is kReport.
        ASSERT_EQ(parse.result, Result::kReport);
        EXPECT_EQ(parse.used, c.bytes.size()) << "the byte after the report is not its";
        EXPECT_EQ(describe(parse.report), describe(c.expected));
    }
}

TEST(SgrMouseReport, EveryPrefixOfAReportWaitsForTheRest) {
    const std::string whole = "\x1b[<32;120;45M";
    // Starts at 1 because an empty string is kNotReport, and stops one byte short of the final M.
    // Even the lone Esc of n = 1 has to be kIncomplete, with 0 bytes used so that the caller keeps
    // them for the next try.
    for (size_t n = 1; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        const SgrMouseParse parse = parse_sgr_mouse(whole.substr(0, n));
        EXPECT_EQ(parse.result, Result::kIncomplete);
        EXPECT_EQ(parse.used, 0u);
    }
}

TEST(SgrMouseReport, OtherBytesAndMalformedReports) {
    struct Case {
        const char *what;
        std::string bytes;
        Result result;
        size_t used;
    };
    // A malformed report is used up through its final byte, so "\x1b[<0;;1M" takes all 8 bytes and
    // no tail of it can turn into keys. When an Esc, a control code or a UTF-8 byte cuts it, used
    // stops before that byte: "\x1b[<0;1\r" takes 6 and leaves the \r to be read as input of its
    // own.
    const Case cases[] = {
        {"a key", "a", Result::kNotReport, 0},
        {"a cursor key", "\x1b[A", Result::kNotReport, 0},
        {"an Esc and a letter", "\x1bx", Result::kNotReport, 0},
        {"nothing", "", Result::kNotReport, 0},
        {"two numbers", "\x1b[<0;1M", Result::kMalformed, 7},
        {"four numbers", "\x1b[<0;1;1;1M", Result::kMalformed, 11},
        {"an empty number", "\x1b[<0;;1M", Result::kMalformed, 8},
        {"another final byte", "\x1b[<0;1;1X", Result::kMalformed, 9},
        {"a private marker inside", "\x1b[<0;1?;1M", Result::kMalformed, 10},
        {"an intermediate byte", "\x1b[<0;1;1 M", Result::kMalformed, 10},
        {"cut by an Esc: the Esc is left", "\x1b[<0;1\x1b[A", Result::kMalformed, 6},
        {"cut by a control code", "\x1b[<0;1\r", Result::kMalformed, 6},
        {"cut by a UTF-8 byte", "\x1b[<0;1\xc3\xa9", Result::kMalformed, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SgrMouseParse parse = parse_sgr_mouse(c.bytes);
        EXPECT_EQ(parse.result, c.result);
        EXPECT_EQ(parse.used, c.used);
    }
}

// What the key decoder made of a stream: keys as their words in hex,
// mouse reports as "mouse", dropped bytes as "drop".
std::string events(const std::vector<KeyEvent> &out) {
    std::string text;
    for (const KeyEvent &e : out) {
        char word[8];
        std::snprintf(word, sizeof word, "%04x", e.keystroke);
        // A mouse event is recognised before its keystroke is looked at; without a mouse report, a
        // keystroke of 0 is what marks dropped bytes.
        text += e.mouse ? "mouse" : e.keystroke != 0 ? word : "drop";
        // Follows every event, the last one too, which is why the expected strings end in a space.
        text += ' ';
    }
    return text;
}

TEST(SgrMouseReportInKeys, ReportsAreNeverKeysInAnySplitIntoReads) {
    struct Case {
        const char *what;
        std::string stream;
        std::string expected;
    };
    const Case cases[] = {
        {"a click between keys", "a\x1b[<0;5;6Mb\x1b[<0;5;6mc", "1e61 mouse 3062 mouse 2e63 "},
        {"a drag then a cursor key", "\x1b[<32;1;1M\x1b[<32;2;1M\x1b[A", "mouse mouse 4800 "},
        {"a malformed report is dropped whole", "\x1b[<0;;1Mx", "drop 2d78 "},
        {"a report cut by an Esc key", "\x1b[<0;1\x1b[B", "drop 5000 "},
        {"wheel steps", "\x1b[<64;1;1M\x1b[<65;1;1M", "mouse mouse "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // cut is the size of each read, from single bytes up to the whole stream at once, so a
        // report gets split at many places and the events must come out the same. Each size needs
        // a new decoder, as one keeps unfinished bytes between feeds.
        for (size_t cut = 1; cut <= c.stream.size(); ++cut) {
            SCOPED_TRACE(cut);
            KeyDecoder decoder;
            std::vector<KeyEvent> out;
            // The last read may be shorter: substr() trims the count, and at stays below the size,
            // so it never throws.
            for (size_t at = 0; at < c.stream.size(); at += cut) {
                decoder.feed(std::string_view(c.stream).substr(at, cut), out);
            }
            decoder.flush(out);
            EXPECT_EQ(events(out), c.expected);
        }
    }
}

// Flushing an unfinished report gives one drop for all its bytes, not a key for each. The same
// decoder then takes a lone Esc, which shows that the flush left nothing of the report behind.
TEST(SgrMouseReportInKeys, AReportCutShortByTheQuietTimeIsDropped) {
    KeyDecoder decoder;
    std::vector<KeyEvent> out;
    decoder.feed("\x1b[<0;12", out);
    EXPECT_TRUE(decoder.waiting());
    decoder.flush(out);
    EXPECT_EQ(events(out), "drop ");
    out.clear();
    decoder.feed("\x1b", out);
    decoder.flush(out);
    EXPECT_EQ(events(out), "011b ") << "a lone Esc is still the Esc key";
}

} // namespace
