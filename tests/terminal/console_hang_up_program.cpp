// The program the present-only hang-up test drives: keeps a line for
// standard output, then only presents (a frame every 2 ms, as an animation
// would), with SIGHUP ignored, and SIGCONT too where its argument is CONT.
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include <textwin/simulated_display.h>
#include <textwin/terminal.h>

using namespace textwin;

int main(int argc, char **argv) {
    signal(SIGHUP, SIG_IGN);
    if (argc >= 2 && std::strcmp(argv[1], "CONT") == 0) {
        signal(SIGCONT, SIG_IGN);
    }
    SimulatedDisplay display;
    display.install();
    return terminal_run(display, [](Console &console) {
        console.print("kept for standard output\n");
        for (;;) {
            console.present();
            usleep(2000);
        }
        return 0;
    });
}
