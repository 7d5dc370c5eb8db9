// textwin-demo: the demonstration program on a simulated display drawn in
// this terminal.
#include "demo/demo.h"
#include "terminal/terminal_run.h"
#include "video/simulated_display.h"

int main() {
    SimulatedDisplay display; // mode 3, 80 x 25, 8 pages
    display.install();
    return terminal_run(display, demo_run);
}
