// Fuzz target: random sessions of window operations, decoded from the input
// by the generator the invariant test uses, must keep every invariant it
// checks; AddressSanitizer and UndefinedBehaviorSanitizer watch the rest.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "window_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const SessionResult result = run_window_session({data, size});
    if (!result.failure.empty()) {
        std::fprintf(stderr, "window_fuzz: %s\n", result.failure.c_str());
        std::abort();
    }
    return 0;
}
