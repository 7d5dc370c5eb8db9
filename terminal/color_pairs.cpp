/*
 * Looks colours up in a map to a pair number and counts uses in an array indexed by that number.
 * An unused pair keeps its map entry until its number is needed, so its old colours can come back
 * without being defined again.
 */
#include "terminal/color_pairs.h"

#include <algorithm>

namespace textwin::detail {

ColorPairs::ColorPairs(int limit) : entries_(static_cast<size_t>(std::max(limit, 1))) {}

ColorPairs::Acquired ColorPairs::acquire(int foreground, int background) {
    const auto known = pair_of_.find({foreground, background});
    if (known != pair_of_.end()) {
        ++entries_[static_cast<size_t>(known->second)].uses;
        return {known->second, false};
    }
    int pair = 0;
    // Numbers not yet handed out go first. With limit 3, a third combination takes the lower of
    // pairs 1 and 2 that has no uses, or gets 0.
    if (next_undefined_ < static_cast<int>(entries_.size())) {
        pair = next_undefined_++;
    } else {
        for (size_t i = 1; i < entries_.size(); ++i) {
            if (entries_[i].uses == 0) {
                pair = static_cast<int>(i);
                break;
            }
        }
        if (pair == 0) {
            return {0, false};
        }
    }
    Entry &entry = entries_[static_cast<size_t>(pair)];
    // The old colours must leave the map, or a later lookup would return this pair, which now
    // shows the new ones.
    if (entry.defined) {
        pair_of_.erase({entry.foreground, entry.background});
    }
    entry = {foreground, background, 1, true};
    pair_of_[{foreground, background}] = pair;
    return {pair, true};
}

void ColorPairs::add_use(int pair, int uses) {
    if (pair > 0 && pair < static_cast<int>(entries_.size())) {
        entries_[static_cast<size_t>(pair)].uses += uses;
    }
}

void ColorPairs::release(int pair) {
    // A release after release_all() finds 0 uses and is ignored, so it cannot take the count below
    // 0.
    if (pair > 0 && pair < static_cast<int>(entries_.size()) &&
        entries_[static_cast<size_t>(pair)].uses > 0) {
        --entries_[static_cast<size_t>(pair)].uses;
    }
}

void ColorPairs::release_all() {
    for (Entry &entry : entries_) {
        entry.uses = 0;
    }
}

} // namespace textwin::detail
