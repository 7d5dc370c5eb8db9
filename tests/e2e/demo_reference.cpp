#include "demo_reference.h"

#include "demo/demo.h"
#include "scripted_console.h"
#include <textwin/screen.h>

using namespace textwin;

ShownPage capture_shown_page(const SimulatedDisplay &display, int bells) {
    ShownPage page;
    const int shown = display.active_page();
    page.columns = display.columns();
    page.rows = display.rows();
    page.mode = display.mode();
    for (int row = 0; row < page.rows; ++row) {
        for (int col = 0; col < page.columns; ++col) {
            page.cells.push_back(display.cell(shown, col, row));
        }
    }
    page.cursor_col = display.cursor_col(shown);
    page.cursor_row = display.cursor_row(shown);
    page.cursor_start = display.cursor_start();
    page.cursor_end = display.cursor_end();
    page.bells = bells;
    return page;
}

ReferenceRun run_demo_in_process(const std::vector<KeyCodes> &keys,
                                 const std::vector<size_t> &capture_before) {
    SimulatedDisplay display; // as textwin-demo's: mode 3, 80 x 25, 8 pages
    display.install();
    ReferenceRun run;
    ScriptedConsole console;
    auto capture = capture_before.begin();
    for (size_t i = 0; i <= keys.size(); ++i) {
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
