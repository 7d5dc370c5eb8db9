// The capability cache: each parameterised capability's text, made once by
// format_capability and kept, so that drawing never calls the terminfo
// library for a motion or a colour it has sent before. The pen, the cursor
// motion and the painter share one cache per terminal.
//
// Owns: the formatted texts. The painter owns the cache.
#ifndef TEXTWIN_TERMINAL_CAPABILITY_CACHE_H
#define TEXTWIN_TERMINAL_CAPABILITY_CACHE_H

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace textwin::detail {

class CapabilityCache {
  public:
    // capability (a TerminalCaps field, kept by address) with its
    // parameters; the empty string for an empty capability. The text stays
    // in place for the cache's lifetime.
    const std::string &formatted(const std::string &capability, int p1, int p2 = 0);

  private:
    // A deque keeps the texts handed out in place as capabilities are added.
    struct Formatted {
        const std::string *capability;
        std::deque<std::string> small; // by a small first parameter, the second 0
        std::vector<uint8_t> made;
        std::unordered_map<uint64_t, std::string> other; // by both parameters
    };
    std::deque<Formatted> formatted_;
};

} // namespace textwin::detail

#endif
