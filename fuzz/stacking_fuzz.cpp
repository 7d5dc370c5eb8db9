// Fuzz target: random sessions of stacked windows, decoded from the input
// by the generator the randomized stacking test uses, must keep the page the
// composition of the reference model after every step;
// AddressSanitizer and UndefinedBehaviorSanitizer watch the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "stacking_session.h"

namespace {

constexpr int kMaxOperations = 500;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const StackingResult result = run_stacking_session({data, size}, kMaxOperations);
    if (!result.failure.empty()) {
        std::fprintf(stderr, "stacking_fuzz: %s\n", result.failure.c_str());
        std::abort();
    }
    return 0;
}
