// The program the hang-up tests drive: keeps a line for standard output,
// then reads keys until q, on terminal_run, with SIGHUP as its argument
// says.
//
//   hang_up_program default          SIGHUP left at its default
//   hang_up_program ignore           SIGHUP ignored, as under nohup
//   hang_up_program handle MARKER    a handler of its own that appends a
//                                    line to the file MARKER
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include <textwin/terminal.h>

using namespace textwin;

namespace {

int marker = -1;

void note_hang_up(int) {
    const char line[] = "SIGHUP\n";
    if (write(marker, line, sizeof line - 1) < 0) {
        // Nothing to report it to.
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "ignore") == 0) {
        signal(SIGHUP, SIG_IGN);
    } else if (argc >= 3 && std::strcmp(argv[1], "handle") == 0) {
        marker = open(argv[2], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        struct sigaction action {};
        action.sa_handler = note_hang_up;
        sigaction(SIGHUP, &action, nullptr);
    }
    SimulatedDisplay display;
    return terminal_run(display, [](Console &console) {
        console.print("kept for standard output\n");
        while (console.read_key() != 'q') {
        }
        return 0;
    });
}
