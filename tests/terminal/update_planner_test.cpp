/*
 * Checks plan_row, which compares one row as the terminal shows it with the row wanted and plans
 * the steps from one to the other. The helpers turn text into cells and the planned steps back
 * into text, to compare with the expected plan. The call also changes the shadow it is given, so
 * each case builds its own and examines it afterwards.
 */
#include "terminal/update_planner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace textwin;
using namespace textwin::detail;

namespace {

// Rows as text: each character a cell of that code in 0x07, except '#' (a
// cell in 0x1E) and, in a shadow, '?' (unknown).
std::vector<Cell> cells(const std::string &text) {
    std::vector<Cell> row;
    for (const char ch : text) {
        // '#' keeps its own code, 0x23, under another attribute: "ab##efgh" against "abcdefgh"
        // needs a run in 1e at columns 2 and 3.
        row.push_back(ch == '#' ? Cell{0x1E23} : static_cast<Cell>(0x0700 | ch));
    }
    return row;
}

std::vector<ShadowCell> shadow_of(const std::string &text) {
    std::vector<ShadowCell> row;
    for (const Cell cell : cells(text)) {
        // A '?' in a wanted row goes through cells() alone and stays an ordinary character.
        row.push_back((cell & 0xFF) == '?' ? kUnknownCell : cell);
    }
    return row;
}

PlanOptions terminal_options(bool erase, bool insert_delete, bool at_edge) {
    PlanOptions options;
    options.erase = erase;
    options.insert_delete = insert_delete;
    options.rows_end_at_edge = at_edge;
    options.erasable.fill(1);
    options.glyph_bytes.fill(1);
    return options;
}

std::string describe(const std::vector<PlanStep> &steps) {
    // Indexed by step.kind, so the names must stand in the order of the kinds' values.
    static const char *const kKinds[] = {"put", "erase", "insert", "delete"};
    std::string text;
    for (const PlanStep &step : steps) {
        char line[64];
        // Column comes before row. The separator follows the last step too, so a plan with steps
        // ends in "; " and one without is the empty string.
        std::snprintf(line, sizeof line, "%s %02x %d,%d x%d; ", kKinds[step.kind], step.attribute,
                      step.col, step.row, step.count);
        text += line;
    }
    return text;
}

// Changes at columns 1 and 4 go out as one run of four, since sending the two cells between again
// is cheaper than a move; at columns 1 and 6, with four between, two runs are.
TEST(UpdatePlannerTest, PlansRunsErasesAndShifts) {
    static const struct {
        const char *what;
        const char *shown, *wanted;
        // Both ends are included: with 1 to 7, column 0 stays as shown although "XbcdefgX" wants
        // another cell there.
        int first, last; // the damage
        // With at_edge an insert may push the row's last cell off the edge. Otherwise, or inside a
        // frame, a delete comes first: in the row of 27 cells, deleting column 25 draws the
        // closing bar from 26 to 25, and inserting at column 1 pushes it back to 26.
        bool erase, insert_delete, at_edge;
        const char *plan;
    } kCases[] = {
        {"nothing differs in the damage", "abcdefgh", "abcdefgh", 0, 7, true, true, true, ""},
        {"one cell", "abcdefgh", "abcXefgh", 0, 7, true, true, true, "put 07 3,0 x1; "},
        {"only the damage is looked at", "abcdefgh", "XbcdefgX", 1, 7, true, true, true,
         "put 07 7,0 x1; "},
        {"cells already right between two changes are sent again", "abcdefgh", "aXcdXfgh", 0, 7,
         true, true, true, "put 07 1,0 x4; "},
        {"but not when a move is cheaper", "abcdefghij", "aXcdefXhij", 0, 9, true, true, true,
         "put 07 1,0 x1; put 07 6,0 x1; "},
        {"one run per attribute", "abcdefgh", "ab##efgh", 0, 7, true, true, true,
         "put 1e 2,0 x2; "},
        {"a colour change between runs", "abcdefgh", "aX##Xfgh", 0, 7, true, true, true,
         "put 07 1,0 x1; put 1e 2,0 x2; put 07 4,0 x1; "},
        {"unknown cells are sent", "??????", "abcdef", 0, 5, true, true, true, "put 07 0,0 x6; "},
        {"erased where the terminal can", "abcdefghijklmnopqrst", "ab            opqrst", 0, 19,
         true, false, true, "erase 07 2,0 x12; "},
        {"not erased where it cannot", "abcdefghijklmnopqrst", "ab            opqrst", 0, 19, false,
         false, true, "put 07 2,0 x12; "},
        {"insert at the start of a row ending at the edge", "abcdefghijklmnopqrstuvwxyz",
         "Xabcdefghijklmnopqrstuvwxy", 0, 25, true, true, true,
         "insert 00 0,0 x1; put 07 0,0 x1; "},
        {"insert inside a frame: the cells after it are moved back", "|abcdefghijklmnopqrstuvwxy|",
         "|Xabcdefghijklmnopqrstuvwx|", 0, 26, true, true, true,
         "delete 00 25,0 x1; insert 00 1,0 x1; put 07 1,0 x1; "},
        {"insert where the row does not reach the edge", "abcdefghijklmnopqrstuvwxyz",
         "Xabcdefghijklmnopqrstuvwxy", 0, 25, true, true, false,
         "delete 00 25,0 x1; insert 00 0,0 x1; put 07 0,0 x1; "},
        {"delete of two", "|abcdefghijklmnopqrstuvwxy|", "|cdefghijklmnopqrstuvwxyZZ|", 0, 26, true,
         true, true, "delete 00 1,0 x2; insert 00 24,0 x2; put 07 24,0 x2; "},
        {"too short a row to shift", "abcdefgh", "Xabcdefg", 0, 7, true, true, true,
         "put 07 0,0 x8; "},
        {"no shift without insert and delete", "abcdefghijklmnopqrstuvwxyz",
         "Xabcdefghijklmnopqrstuvwxy", 0, 25, true, false, true, "put 07 0,0 x26; "},
        {"no shift over unknown cells", "abcdefghijk?mnopqrstuvwxyz", "Xabcdefghijklmnopqrstuvwxy",
         0, 25, true, true, true, "put 07 0,0 x26; "},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<ShadowCell> shadow = shadow_of(c.shown);
        const std::vector<Cell> target = cells(c.wanted);
        ASSERT_EQ(shadow.size(), target.size());
        std::vector<PlanStep> steps;
        plan_row(shadow, target, 0, c.first, c.last,
                 terminal_options(c.erase, c.insert_delete, c.at_edge), steps);
        EXPECT_EQ(describe(steps), c.plan);
        // The shadow is what the terminal shows after the plan: the target
        // within the damage, as it was outside.
        for (size_t i = 0; i < target.size(); ++i) {
            const bool damaged = static_cast<int>(i) >= c.first && static_cast<int>(i) <= c.last;
            EXPECT_EQ(shadow[i], damaged ? ShadowCell{target[i]} : shadow_of(c.shown)[i])
                << "cell " << i;
        }
    }
}

// The shadow and target hold a single row indexed by column; the row number only passes into the
// steps, so 7 appears after the column in "1,7".
TEST(UpdatePlannerTest, PlansOnTheRowGiven) {
    std::vector<ShadowCell> shadow = shadow_of("abc");
    std::vector<PlanStep> steps;
    plan_row(shadow, cells("aXc"), 7, 0, 2, terminal_options(true, true, true), steps);
    EXPECT_EQ(describe(steps), "put 07 1,7 x1; ");
}

} // namespace
