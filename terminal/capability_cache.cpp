#include "capability_cache.h"

#include <algorithm>
#include <iterator>

#include "terminfo.h"

namespace textwin::detail {

const std::string &CapabilityCache::formatted(const std::string &capability, int p1, int p2) {
    if (capability.empty()) {
        return capability;
    }
    auto cache = std::find_if(formatted_.begin(), formatted_.end(), [&](const Formatted &entry) {
        return entry.capability == &capability;
    });
    if (cache == formatted_.end()) {
        formatted_.push_back({&capability, {}, {}, {}});
        cache = std::prev(formatted_.end());
    }
    // Counts and positions on the screen are small: those by index.
    constexpr int kSmall = 4096;
    if (p2 == 0 && p1 >= 0 && p1 < kSmall) {
        const auto index = static_cast<size_t>(p1);
        if (index >= cache->made.size()) {
            cache->made.resize(index + 1, 0);
            cache->small.resize(index + 1);
        }
        if (cache->made[index] == 0) {
            cache->small[index] = format_capability(capability, p1);
            cache->made[index] = 1;
        }
        return cache->small[index];
    }
    const uint64_t key =
        static_cast<uint64_t>(static_cast<uint32_t>(p1)) << 32 | static_cast<uint32_t>(p2);
    auto found = cache->other.find(key);
    if (found == cache->other.end()) {
        found = cache->other.emplace(key, format_capability(capability, p1, p2)).first;
    }
    return found->second;
}

} // namespace textwin::detail
