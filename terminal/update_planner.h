// The update planner: compares the cells a terminal row should show with a
// shadow of what it shows and decides what to send: runs of cells in one
// attribute each, erased blanks, and characters inserted or deleted where
// the row shifted. Pure: no terminal, no bytes; the painter sends the plan.
#ifndef TEXTWIN_TERMINAL_UPDATE_PLANNER_H
#define TEXTWIN_TERMINAL_UPDATE_PLANNER_H

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <textwin/int10.h>

namespace textwin::detail {

// One cell of the shadow: the display cell the terminal shows there, or
// kUnknownCell where that is not known (after a clear, a shift's blanks).
using ShadowCell = uint32_t;
inline constexpr ShadowCell kUnknownCell = 0x10000;

// What the terminal can do, and what it costs.
struct PlanOptions {
    bool erase = false;            // erase characters in place (ech)
    bool insert_delete = false;    // insert and delete characters (ich, dch)
    bool rows_end_at_edge = false; // a row's last cell is the terminal's last column
    // 1 where an erased cell looks exactly as a blank in that attribute.
    std::array<uint8_t, 256> erasable{};
    // The bytes of each code's glyph; re-sending cells that already show
    // costs these.
    std::array<uint8_t, 256> glyph_bytes{};
};

struct PlanStep {
    enum Kind : uint8_t {
        kPut,    // count cells of the target from col on, all in attribute
        kErase,  // count blanks in attribute from col on; the cursor stays
        kInsert, // count blank cells inserted at col, the rest of the line moving right
        kDelete, // count cells deleted at col, the rest of the line moving left
    };
    Kind kind;
    uint8_t attribute;
    int16_t row, col, count;
    bool operator==(const PlanStep &) const = default;
};

// Plans row of the terminal from target (the cells it should show) against
// shadow (what it shows, as many cells as target), looking only at columns
// first to last (the damage; the rest is known to match). Appends the steps
// to steps in the order they are to be sent and updates shadow to what the
// terminal shows after them.
void plan_row(std::span<ShadowCell> shadow, std::span<const Cell> target, int row, int first,
              int last, const PlanOptions &options, std::vector<PlanStep> &steps);

} // namespace textwin::detail

#endif
