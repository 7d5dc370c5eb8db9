// textwin-demo: the demonstration program on a simulated display drawn in
// this terminal.
#include "demo/demo.h"
#include <textwin/simulated_display.h>
#include <textwin/terminal.h>

using namespace textwin;

int main() {
    SimulatedDisplay display; // mode 3, 80 x 25, 8 pages
    display.install();
    return terminal_run(display, demo_run);
}
