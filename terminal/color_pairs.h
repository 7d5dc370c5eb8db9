// Colour pairs handed out as the screen uses them. A terminal may offer few
// pairs (64 is common), fewer than the foreground/background combinations a
// screen can hold, so a pair that no drawn cell uses any more is given to
// the next new combination. Pure bookkeeping: the caller defines the pairs.
#ifndef TEXTWIN_TERMINAL_COLOR_PAIRS_H
#define TEXTWIN_TERMINAL_COLOR_PAIRS_H

#include <map>
#include <utility>
#include <vector>

namespace textwin::detail {

class ColorPairs {
  public:
    // Pairs 1 to limit - 1 are handed out; pair 0 is the terminal's default.
    explicit ColorPairs(int limit);

    struct Acquired {
        int pair;              // 0 when every pair is in use
        bool needs_definition; // pair is new to these colours: define it before use
    };
    // The pair for foreground/background, counted as one more use.
    Acquired acquire(int foreground, int background);
    // uses more uses of pair, as acquire() last handed it out.
    void add_use(int pair, int uses = 1);
    // One use of pair fewer (a cell drawn with it was drawn over).
    void release(int pair);
    // Forgets every use (the whole screen is drawn afresh); definitions stay.
    void release_all();

  private:
    struct Entry {
        int foreground = 0, background = 0;
        int uses = 0;
        bool defined = false;
    };
    std::vector<Entry> entries_; // indexed by pair number
    std::map<std::pair<int, int>, int> pair_of_;
    int next_undefined_ = 1;
};

} // namespace textwin::detail

#endif
