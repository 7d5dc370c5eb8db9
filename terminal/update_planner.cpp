#include "update_planner.h"

#include <algorithm>

namespace textwin::detail {

namespace {

// A shift is looked for by up to this many cells, and only where it saves
// re-sending at least kMinShiftSaving cells (an insert and a delete with
// their moves cost about 15 bytes).
constexpr int kMaxShift = 4;
constexpr int kMinShiftSaving = 12;
// Blanks are erased rather than sent from this many on (an erase and the
// move past it cost about 9 bytes).
constexpr int kMinErase = 10;
// Cells that already show are sent again to bridge two runs when they cost
// at most this many bytes (a relative move costs at least 4).
constexpr int kMaxBridgeBytes = 3;

bool is_blank(Cell cell) {
    const uint8_t code = cell & 0xFF;
    return code == 0x20 || code == 0x00;
}

uint8_t attribute_of(Cell cell) {
    return static_cast<uint8_t>(cell >> 8);
}

bool matches(ShadowCell shown, Cell wanted) {
    return shown == wanted;
}

// The shift by which target[first..last] is shadow[first..last] moved
// right (positive) or left (negative), the cells moved in being new; 0
// when it is none.
int find_shift(std::span<const ShadowCell> shadow, std::span<const Cell> target, int first,
               int last) {
    const int span = last - first + 1;
    for (int k = 1; k <= kMaxShift && span - k >= kMinShiftSaving; ++k) {
        bool right = true, left = true;
        for (int i = 0; i < span - k && (right || left); ++i) {
            const size_t at = static_cast<size_t>(first + i);
            right = right && matches(shadow[at], target[at + static_cast<size_t>(k)]);
            left = left && matches(shadow[at + static_cast<size_t>(k)], target[at]);
        }
        if (right) {
            return k;
        }
        if (left) {
            return -k;
        }
    }
    return 0;
}

// Puts cells first..last of target, in runs of one attribute, blank runs
// erased where the terminal can; one pass over the cells.
void put_cells(std::span<ShadowCell> shadow, std::span<const Cell> target, int row, int first,
               int last, const PlanOptions &options, std::vector<PlanStep> &steps) {
    const Cell *cells = target.data();
    ShadowCell *shown = shadow.data();
    int col = first;
    while (col <= last) {
        const uint8_t attribute = attribute_of(cells[col]);
        const auto put = [&](PlanStep::Kind kind, int from, int to) {
            if (to > from) {
                steps.push_back({kind, attribute, static_cast<int16_t>(row),
                                 static_cast<int16_t>(from), static_cast<int16_t>(to - from)});
            }
        };
        int sent = col; // cells before this are planned
        int end = col;  // one past the run of this attribute
        if (options.erase && options.erasable[attribute] != 0) {
            int blanks = -1; // where the blanks before end begin; -1: none
            const auto erase_blanks = [&] {
                if (blanks >= 0 && end - blanks >= kMinErase) {
                    put(PlanStep::kPut, sent, blanks);
                    put(PlanStep::kErase, blanks, end);
                    sent = end;
                }
                blanks = -1;
            };
            for (; end <= last && attribute_of(cells[end]) == attribute; ++end) {
                shown[end] = cells[end];
                if (!is_blank(cells[end])) {
                    erase_blanks();
                } else if (blanks < 0) {
                    blanks = end;
                }
            }
            erase_blanks();
        } else {
            for (; end <= last && attribute_of(cells[end]) == attribute; ++end) {
                shown[end] = cells[end];
            }
        }
        put(PlanStep::kPut, sent, end);
        col = end;
    }
}

} // namespace

void plan_row(std::span<ShadowCell> shadow, std::span<const Cell> target, int row, int first,
              int last, const PlanOptions &options, std::vector<PlanStep> &steps) {
    const int columns = static_cast<int>(target.size());
    first = std::max(first, 0);
    last = std::min(last, columns - 1);
    while (first <= last &&
           matches(shadow[static_cast<size_t>(first)], target[static_cast<size_t>(first)])) {
        ++first;
    }
    while (last >= first &&
           matches(shadow[static_cast<size_t>(last)], target[static_cast<size_t>(last)])) {
        --last;
    }
    if (first > last) {
        return;
    }

    if (options.insert_delete) {
        const int shift = find_shift(shadow, target, first, last);
        const auto r = static_cast<int16_t>(row);
        // Where the row does not end at the terminal's edge, the cells
        // beyond last are moved back by the opposite operation.
        const bool to_edge = options.rows_end_at_edge && last == columns - 1;
        if (shift > 0) {
            const auto k = static_cast<int16_t>(shift);
            if (!to_edge) {
                steps.push_back(
                    {PlanStep::kDelete, 0, r, static_cast<int16_t>(last - shift + 1), k});
            }
            steps.push_back({PlanStep::kInsert, 0, r, static_cast<int16_t>(first), k});
            std::copy_backward(shadow.begin() + first, shadow.begin() + last - shift + 1,
                               shadow.begin() + last + 1);
            std::fill(shadow.begin() + first, shadow.begin() + first + shift, kUnknownCell);
            last = first + shift - 1;
        } else if (shift < 0) {
            const auto k = static_cast<int16_t>(-shift);
            steps.push_back({PlanStep::kDelete, 0, r, static_cast<int16_t>(first), k});
            if (!to_edge) {
                steps.push_back(
                    {PlanStep::kInsert, 0, r, static_cast<int16_t>(last + shift + 1), k});
            }
            std::copy(shadow.begin() + first - shift, shadow.begin() + last + 1,
                      shadow.begin() + first);
            std::fill(shadow.begin() + last + shift + 1, shadow.begin() + last + 1, kUnknownCell);
            first = last + shift + 1;
        }
    }

    // Runs of changed cells; two runs close together become one where the
    // cells between them, already right, cost less than a move.
    for (int col = first; col <= last;) {
        if (matches(shadow[static_cast<size_t>(col)], target[static_cast<size_t>(col)])) {
            ++col;
            continue;
        }
        int end = col + 1;
        while (end <= last) {
            if (!matches(shadow[static_cast<size_t>(end)], target[static_cast<size_t>(end)])) {
                ++end;
                continue;
            }
            int gap = end, bytes = 0;
            const uint8_t attribute = attribute_of(target[static_cast<size_t>(end - 1)]);
            while (gap <= last &&
                   matches(shadow[static_cast<size_t>(gap)], target[static_cast<size_t>(gap)]) &&
                   attribute_of(target[static_cast<size_t>(gap)]) == attribute &&
                   bytes <= kMaxBridgeBytes) {
                bytes += options.glyph_bytes[target[static_cast<size_t>(gap)] & 0xFF];
                ++gap;
            }
            if (gap > last || bytes > kMaxBridgeBytes ||
                matches(shadow[static_cast<size_t>(gap)], target[static_cast<size_t>(gap)])) {
                break;
            }
            end = gap;
        }
        put_cells(shadow, target, row, col, end - 1, options, steps);
        col = end;
    }
}

} // namespace textwin::detail
