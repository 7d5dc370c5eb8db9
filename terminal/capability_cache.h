// The capability cache: each parameterised capability's text, made once by
// format_capability and kept, so that drawing never calls the terminfo
// library for a motion or a colour it has sent before. Indexed directly: by
// capability, then by parameter (the cursor address by row, then column).
// The pen, the cursor motion and the painter share one cache per terminal.
//
// Owns: the formatted texts. The painter owns the cache.
#ifndef TEXTWIN_TERMINAL_CAPABILITY_CACHE_H
#define TEXTWIN_TERMINAL_CAPABILITY_CACHE_H

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "terminfo.h"

namespace textwin::detail {

// The parameterised capabilities of TerminalCaps.
enum class Capability : uint8_t {
    kCursorAddress, // row, column
    kParmRight,
    kParmLeft,
    kParmUp,
    kParmDown,
    kColumnAddress,
    kRowAddress,
    kEraseChars,
    kParmIch,
    kParmDch,
    kForegroundColor,
    kBackgroundColor,
    kSetCursorStyle,
    kCount,
};

// A capability's text with its parameters.
struct FormattedCapability {
    std::string text;
    // A plain select-graphic-rendition sequence ("\e[1m", "\e[38;5;248m"),
    // which can share one sequence with the next.
    bool sgr = false;
    bool made = false;
};

// Whether text is a plain select-graphic-rendition sequence.
bool is_plain_sgr(const std::string &text);

class CapabilityCache {
  public:
    // For the terminal caps describes (kept by reference: it outlives the
    // cache).
    explicit CapabilityCache(const TerminalCaps &caps);

    bool has(Capability capability) const { return !source(capability).empty(); }
    // capability with its parameters (the cursor address: row, column); the
    // empty text for a capability the terminal lacks. The reference holds
    // until the next call.
    const FormattedCapability &formatted(Capability capability, int p1, int p2 = 0) {
        const FormattedCapability *slot = small_slot(capability, p1, p2);
        return slot != nullptr && slot->made ? *slot : make(capability, p1, p2);
    }
    size_t length(Capability capability, int p1, int p2 = 0) {
        return formatted(capability, p1, p2).text.size();
    }

  private:
    // Counts, positions and colour numbers are small: those by index.
    static constexpr int kSmall = 4096;

    const std::string &source(Capability capability) const {
        return *sources_[static_cast<size_t>(capability)];
    }
    static bool small(int p) { return p >= 0 && p < kSmall; }
    // The place of a text by small parameters, where one was made; nullptr
    // when there is none yet.
    const FormattedCapability *small_slot(Capability capability, int p1, int p2) const {
        const std::vector<FormattedCapability> *texts = nullptr;
        size_t at = 0;
        if (capability == Capability::kCursorAddress) {
            if (!small(p1) || !small(p2) || static_cast<size_t>(p1) >= addresses_.size()) {
                return nullptr;
            }
            texts = &addresses_[static_cast<size_t>(p1)];
            at = static_cast<size_t>(p2);
        } else {
            if (!small(p1) || p2 != 0) {
                return nullptr;
            }
            texts = &by_one_[static_cast<size_t>(capability)];
            at = static_cast<size_t>(p1);
        }
        return at < texts->size() ? &(*texts)[at] : nullptr;
    }
    const FormattedCapability &make(Capability capability, int p1, int p2);

    std::array<const std::string *, static_cast<size_t>(Capability::kCount)> sources_;
    std::vector<std::vector<FormattedCapability>> addresses_; // by row, then column
    std::array<std::vector<FormattedCapability>, static_cast<size_t>(Capability::kCount)> by_one_;
    // By both parameters where one is large or negative.
    std::array<std::unordered_map<uint64_t, FormattedCapability>,
               static_cast<size_t>(Capability::kCount)>
        other_;
    FormattedCapability none_;
};

} // namespace textwin::detail

#endif
