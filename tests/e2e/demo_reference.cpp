/*
 * Queues the whole session up front, captures interleaved with key codes, then lets demo_run play
 * it through.
 */
#include "demo_reference.h"

#include "demo/demo.h"
#include "scripted_console.h"
#include <textwin/screen.h>

using namespace textwin;

ReferenceRun run_demo_in_process(const std::vector<KeyCodes> &keys,
                                 const std::vector<size_t> &capture_before) {
    SimulatedDisplay display; // as textwin-demo's: mode 3, 80 x 25, 8 pages
    display.install();
    ReferenceRun run;
    ScriptedConsole console;
    auto capture = capture_before.begin();
    // Runs one past the last key, so a capture at keys.size() still lands before Esc.
    for (size_t i = 0; i <= keys.size(); ++i) {
        // With two keys, {0, 2, 2} captures once before the first and twice after the second; a
        // descending index would stall the iterator and lose the rest.
        for (; capture != capture_before.end() && *capture == i; ++capture) {
            console.then(
                [&] { run.pages.push_back(capture_shown_page(display, console.bells())); });
        }
        if (i < keys.size()) {
            for (const uint8_t code : keys[i]) {
                console.key(code);
            }
        }
    }
    console.key(0x1B); // Esc
    try {
        run.status = demo_run(console);
    } catch (const OutOfKeys &) {
        run.out_of_keys = true;
    }
    scr_page = 0; // the display gives the default provider back as it goes
    return run;
}
