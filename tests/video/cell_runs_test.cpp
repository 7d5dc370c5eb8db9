// A run of cells read or written at once (SimulatedDisplay::read_cells and
// write_cells, which the screen layer's rows take on a display it reaches
// inline) leaves the display exactly as the same cells' cursor placements
// and one-cell reads or writes do: memory, damage and every page's cursor,
// wherever the run lies.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include <textwin/int10.h>
#include <textwin/simulated_display.h>

using namespace textwin;

namespace {

// Everything of a display a run may change.
struct State {
    std::vector<Cell> memory;
    std::vector<int> cursors;
    std::vector<std::pair<int, int>> damage; // (first, last) per page and row
    bool operator==(const State &) const = default;
};

State state_of(const SimulatedDisplay &display) {
    State s{{display.memory().begin(), display.memory().end()}, {}, {}};
    for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
        s.cursors.push_back(display.cursor_row(page) << 8 | display.cursor_col(page));
        for (const SimulatedDisplay::DirtySpan &span : display.damage(page)) {
            s.damage.emplace_back(span.empty() ? 0 : span.first, span.empty() ? -1 : span.last);
        }
    }
    return s;
}

// A display with a pattern through all its memory, its cursors apart and no
// damage; rows past 25 come from the 8 x 8 font, as a program loads it.
void prepare(SimulatedDisplay &display, bool font_of_50_rows) {
    if (font_of_50_rows) {
        display.install();
        int10_load_rom_font(0x12, 0);
        int10_set_provider(nullptr, nullptr);
    }
    // Memory by one-cell writes on page 0, row by row: rows past the grid
    // reach the pages behind it, up to row 255.
    const int cells = static_cast<int>(display.memory().size());
    for (int at = 0; at < cells && at / display.columns() <= 255; ++at) {
        VideoRegisters place{};
        place.ax = INT10_SET_CURSOR_POS << 8;
        place.dx = static_cast<uint16_t>((at / display.columns()) << 8 | at % display.columns());
        display.service(place);
        VideoRegisters write{};
        write.ax = static_cast<uint16_t>(INT10_WRITE_CELL << 8 | (at * 7 & 0xFF));
        write.bx = static_cast<uint16_t>((at >> 8) & 0x7F);
        write.cx = 1;
        display.service(write);
    }
    for (int page = 0; page < SimulatedDisplay::kPages; ++page) {
        VideoRegisters place{};
        place.ax = INT10_SET_CURSOR_POS << 8;
        place.bx = static_cast<uint16_t>(page << 8);
        place.dx = static_cast<uint16_t>(page << 8 | (page * 3));
        display.service(place);
        display.clear_damage(page);
    }
}

// The run as services one by one: placement (02h), then a read (08h) or a
// one-cell write (09h), for each cell.
void cell_by_cell(SimulatedDisplay &display, int page, int col, int row, Cell *read,
                  const Cell *written, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        VideoRegisters place{};
        place.ax = INT10_SET_CURSOR_POS << 8;
        place.bx = static_cast<uint16_t>((page & 0xFF) << 8);
        place.dx = static_cast<uint16_t>((row & 0xFF) << 8 | ((col + static_cast<int>(i)) & 0xFF));
        display.service(place);
        VideoRegisters access{};
        if (written != nullptr) {
            access.ax = static_cast<uint16_t>(INT10_WRITE_CELL << 8 | (written[i] & 0xFF));
            access.bx = static_cast<uint16_t>((page & 0xFF) << 8 | written[i] >> 8);
            access.cx = 1;
            display.service(access);
        } else {
            access.ax = INT10_READ_CELL << 8;
            access.bx = static_cast<uint16_t>((page & 0xFF) << 8);
            display.service(access);
            read[i] = access.ax;
        }
    }
}

struct RunCase {
    const char *what;
    int columns, rows;
    bool font_of_50_rows;
    int page, col, row;
    size_t count;
};

const RunCase kRuns[] = {
    {"inside a row", 80, 25, false, 0, 3, 4, 20},
    {"a whole row", 80, 25, false, 1, 0, 24, 80},
    {"from the last column on into the next row", 80, 25, false, 2, 75, 6, 12},
    {"one cell into the next row", 80, 25, false, 1, 70, 8, 11},
    {"from the last row into the page's tail", 80, 25, false, 3, 60, 24, 70},
    {"a row below the grid", 80, 25, false, 4, 10, 30, 15},
    {"past the end of memory from the last page", 80, 25, false, 7, 0, 25, 300},
    {"a column past 255 wraps to 0", 80, 25, false, 0, 250, 3, 12},
    {"a negative column is its byte", 80, 25, false, 5, -2, 7, 6},
    {"a negative row is its byte", 80, 25, false, 6, 4, -1, 9},
    {"more than 256 cells come round again", 40, 25, false, 2, 30, 1, 600},
    {"no such page", 80, 25, false, 8, 3, 4, 20},
    {"a page number is its byte", 80, 25, false, 0x102, 3, 4, 20},
    {"no cells", 80, 25, false, 3, 10, 10, 0},
    {"a small grid", 24, 12, false, 1, 20, 11, 10},
    {"a page beyond those 50 rows leave whole", 80, 25, true, 5, 10, 3, 30},
    {"the last row of 50", 80, 25, true, 3, 70, 49, 20},
};

TEST(CellRunsTest, AReadOfARunIsItsCellsReadOneByOne) {
    for (const RunCase &c : kRuns) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay runs(3, c.columns, c.rows);
        SimulatedDisplay one_by_one(3, c.columns, c.rows);
        prepare(runs, c.font_of_50_rows);
        prepare(one_by_one, c.font_of_50_rows);
        ASSERT_TRUE(state_of(runs) == state_of(one_by_one));

        std::vector<Cell> from_run(c.count, 0x1234), from_cells(c.count, 0x1234);
        runs.read_cells(c.page, c.col, c.row, from_run.data(), c.count);
        cell_by_cell(one_by_one, c.page, c.col, c.row, from_cells.data(), nullptr, c.count);
        EXPECT_EQ(from_run, from_cells);
        EXPECT_TRUE(state_of(runs) == state_of(one_by_one));
    }
}

TEST(CellRunsTest, AWriteOfARunIsItsCellsWrittenOneByOne) {
    for (const RunCase &c : kRuns) {
        SCOPED_TRACE(c.what);
        SimulatedDisplay runs(3, c.columns, c.rows);
        SimulatedDisplay one_by_one(3, c.columns, c.rows);
        prepare(runs, c.font_of_50_rows);
        prepare(one_by_one, c.font_of_50_rows);

        std::vector<Cell> cells(c.count);
        for (size_t i = 0; i < c.count; ++i) {
            cells[i] = static_cast<Cell>(0x1F00 + (i % 251) + (i / 251 << 8));
        }
        runs.write_cells(c.page, c.col, c.row, cells.data(), c.count);
        cell_by_cell(one_by_one, c.page, c.col, c.row, nullptr, cells.data(), c.count);
        const State after_runs = state_of(runs);
        const State after_cells = state_of(one_by_one);
        EXPECT_TRUE(after_runs.memory == after_cells.memory);
        EXPECT_EQ(after_runs.cursors, after_cells.cursors);
        EXPECT_EQ(after_runs.damage, after_cells.damage);
    }
}

} // namespace
