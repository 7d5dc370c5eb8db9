// The demo run in-process on a textwin::SimulatedDisplay with the key codes that the
// real program is sent, and its shown page captured at chosen moments (with
// the bells rung by then), so that an end-to-end test can compare the
// terminal with what it must show.
#ifndef TEXTWIN_TESTS_E2E_DEMO_REFERENCE_H
#define TEXTWIN_TESTS_E2E_DEMO_REFERENCE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shown_page.h"

// One key as the PC delivers it: one code, or 0 and a scan code (none for
// a key the terminal drops).
using KeyCodes = std::vector<uint8_t>;

struct ReferenceRun {
    std::vector<ShownPage> pages; // one per capture point, in order
    int status = -1;              // demo_run's result
    bool out_of_keys = false;     // the demo asked for a key after the final Esc
};

// Runs demo_run on an 80 x 25 mode 3 display with keys, then Esc. Before
// the key with each index in capture_before (ascending; keys.size() for the
// moment just before the final Esc) the shown page is captured, at the
// point where the demo waits for that key.
ReferenceRun run_demo_in_process(const std::vector<KeyCodes> &keys,
                                 const std::vector<size_t> &capture_before);

#endif
