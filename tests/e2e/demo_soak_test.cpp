// The demo behind a pseudo-terminal under a long seeded stream of random
// keys and terminal resizes. At every pause the terminal must show what the
// same key codes give when the demo runs in-process on a SimulatedDisplay;
// at the end Esc must end it with status 0 and the terminal given back.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "demo_reference.h"
#include "pty_terminal.h"
#include "shown_page_compare.h"

using namespace textwin;

namespace {

// A key as the terminal sends it and the codes the PC would report.
struct Key {
    std::string bytes;
    KeyCodes codes; // empty: a character code page 437 lacks (the bell, nothing else)
};

// Keys that xterm sends as sequences, each sent in one write so that the
// program never mistakes its start for the Esc key.
const Key kSequenceKeys[] = {
    {"\x1b[A", {0, 0x48}},    {"\x1b[B", {0, 0x50}},   {"\x1b[C", {0, 0x4D}},
    {"\x1b[D", {0, 0x4B}},    {"\x1bOA", {0, 0x48}},   {"\x1bOB", {0, 0x50}},
    {"\x1bOC", {0, 0x4D}},    {"\x1bOD", {0, 0x4B}},   {"\x1b[H", {0, 0x47}},
    {"\x1bOH", {0, 0x47}},    {"\x1b[1~", {0, 0x47}},  {"\x1b[F", {0, 0x4F}},
    {"\x1bOF", {0, 0x4F}},    {"\x1b[4~", {0, 0x4F}},  {"\x1b[2~", {0, 0x52}},
    {"\x1b[3~", {0, 0x53}},   {"\x1b[5~", {0, 0x49}},  {"\x1b[6~", {0, 0x51}},
    {"\x1bOP", {0, 0x3B}},    {"\x1bOQ", {0, 0x3C}},   {"\x1bOR", {0, 0x3D}},
    {"\x1bOS", {0, 0x3E}},    {"\x1b[15~", {0, 0x3F}}, {"\x1b[17~", {0, 0x40}},
    {"\x1b[18~", {0, 0x41}},  {"\x1b[19~", {0, 0x42}}, {"\x1b[20~", {0, 0x43}},
    {"\x1b[21~", {0, 0x44}},  {"\x1b[23~", {0, 0x85}}, {"\x1b[24~", {0, 0x86}},
    {"\x1b[1;5D", {0, 0x73}}, // Ctrl-Left
    {"\x1b[Z", {0, 0x0F}},    // Shift-Tab
    {"\x1bx", {0, 0x2D}},     // Alt-x
    {"\x1bq", {0, 0x10}},     // Alt-q
};

// Characters beyond ASCII, as UTF-8.
const Key kUnicodeKeys[] = {
    {"\xc3\xa9", {0x82}},     // é
    {"\xc3\xbc", {0x81}},     // ü
    {"\xc2\xa3", {0x9C}},     // £
    {"\xc2\xbd", {0xAB}},     // ½
    {"\xe2\x96\x91", {0xB0}}, // ░
    {"\xe2\x96\x88", {0xDB}}, // █
    {"\xce\xb1", {0xE0}},     // α
    {"\xe2\x82\xac", {}},     // €, not in code page 437
};

// The demo's commands other than Esc.
const Key kCommandKeys[] = {{"\x14", {0x14}}, {"\x19", {0x19}}, {"\x17", {0x17}}};

// Terminal sizes, smaller and larger than the display.
const std::pair<int, int> kSizes[] = {{80, 25}, {80, 24}, {79, 25},  {60, 20},
                                      {40, 10}, {20, 4},  {100, 30}, {81, 26}};

// A control key: any code but Esc, which ends the demo, Ctrl-C, the break
// key, and Ctrl-Z, which suspends it.
Key control_key(std::mt19937 &random) {
    std::uniform_int_distribution<int> pick(0x00, 0x20);
    for (;;) {
        const int byte = pick(random);
        if (byte == 0x03 || byte == 0x1A || byte == 0x1B) {
            continue;
        }
        const std::string bytes(1, static_cast<char>(byte == 0x20 ? 0x7F : byte));
        if (byte == 0x00) {
            return {bytes, {0, 0x03}}; // Ctrl-Space
        }
        if (byte == 0x20) {
            return {bytes, {0x08}}; // Backspace sends DEL
        }
        return {bytes, {static_cast<uint8_t>(byte)}};
    }
}

Key random_key(std::mt19937 &random) {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    const auto one_of = [&](const auto &keys) {
        const size_t count = std::size(keys);
        return keys[std::uniform_int_distribution<size_t>(0, count - 1)(random)];
    };
    if (kind < 50) {
        const auto ch = static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(random));
        return {std::string(1, ch), {static_cast<uint8_t>(ch)}};
    }
    if (kind < 55) {
        return one_of(kUnicodeKeys);
    }
    if (kind < 65) {
        return control_key(random);
    }
    if (kind < 93) {
        return one_of(kSequenceKeys);
    }
    return one_of(kCommandKeys);
}

// What the test does next: send a key, resize the terminal, or pause until
// the terminal shows the next captured page.
struct Event {
    enum Kind { kKey, kResize, kPause } kind;
    Key key;
    int columns = 0, rows = 0;
};

struct Plan {
    std::vector<Event> events;
    std::vector<KeyCodes> codes;       // of every key, in order
    std::vector<size_t> pauses_before; // key index at each pause
};

// Batches of up to 60 keys, each ended by a pause. A batch stays well below
// what the pseudo-terminal buffers, and at each pause the test reads the
// program's output, so neither side ever blocks on the other.
Plan make_plan(unsigned seed, size_t key_count) {
    std::mt19937 random(seed);
    Plan plan;
    // The first screen is out, so the terminal is set up before any key.
    plan.events.push_back({Event::kPause, {}});
    plan.pauses_before.push_back(0);
    while (plan.codes.size() < key_count) {
        const int batch = std::uniform_int_distribution<int>(5, 60)(random);
        for (int i = 0; i < batch; ++i) {
            if (std::uniform_int_distribution<int>(0, 39)(random) == 0) {
                const auto [columns, rows] =
                    kSizes[std::uniform_int_distribution<size_t>(0, std::size(kSizes) - 1)(random)];
                plan.events.push_back({Event::kResize, {}, columns, rows});
            }
            Key key = random_key(random);
            plan.codes.push_back(key.codes);
            plan.events.push_back({Event::kKey, std::move(key)});
        }
        plan.events.push_back({Event::kPause, {}});
        plan.pauses_before.push_back(plan.codes.size());
    }
    plan.events.push_back({Event::kResize, {}, 80, 25});
    plan.events.push_back({Event::kPause, {}});
    plan.pauses_before.push_back(plan.codes.size());
    return plan;
}

std::string printable(const std::string &bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x21 && b < 0x7F) {
            text += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            text += hex;
        }
    }
    return text;
}

constexpr unsigned kSeed = 20240613;
constexpr size_t kKeyCount = 3000;

TEST(DemoSoakTest, RandomKeysAndResizesShowWhatTheDisplayHolds) {
    SCOPED_TRACE(testing::Message() << "seed " << kSeed);
    const Plan plan = make_plan(kSeed, kKeyCount);
    const ReferenceRun reference = run_demo_in_process(plan.codes, plan.pauses_before);
    ASSERT_FALSE(reference.out_of_keys) << "the in-process demo wanted keys past its final Esc";
    ASSERT_EQ(reference.status, 0);
    ASSERT_EQ(reference.pages.size(), plan.pauses_before.size());

    PtyTerminal term({TEXTWIN_DEMO_PROGRAM});
    size_t pause = 0, keys_sent = 0;
    int dropped = 0; // characters the terminal rang the bell for and dropped
    std::vector<std::string> recent;
    for (const Event &event : plan.events) {
        switch (event.kind) {
        case Event::kKey:
            term.type(event.key.bytes);
            ++keys_sent;
            dropped += event.key.codes.empty() ? 1 : 0;
            recent.push_back(printable(event.key.bytes));
            break;
        case Event::kResize:
            term.resize(event.columns, event.rows);
            recent.push_back("resize " + std::to_string(event.columns) + "x" +
                             std::to_string(event.rows));
            break;
        case Event::kPause: {
            const ShownPage &page = reference.pages[pause];
            std::string mismatch;
            const bool shown = term.wait_for([&] {
                mismatch = terminal_mismatch(term, page, dropped);
                return mismatch.empty();
            });
            if (!shown) {
                std::string last;
                for (size_t i = recent.size() > 20 ? recent.size() - 20 : 0; i < recent.size();
                     ++i) {
                    last += recent[i] + " ";
                }
                FAIL() << "seed " << kSeed << ", pause " << pause << " after " << keys_sent
                       << " keys: " << mismatch << "\nlast events: " << last << "\n"
                       << term.screen_dump();
            }
            ++pause;
            break;
        }
        }
    }
    ASSERT_EQ(pause, reference.pages.size());

    term.type("\x1b"); // alone, so that it is the Esc key
    const auto status = term.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << "seed " << kSeed << "\n" << term.screen_dump();
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(term.alternate_screen());
    EXPECT_TRUE(term.cursor_visible());
}

} // namespace
