// The program the console's end-to-end tests drive: the keystroke reads,
// the timed waits, the polls and the break key of the terminal's Console.
//
//   reads PATTERN         reads keys as PATTERN says, one letter per read: k
//                         read_key, w read_keystroke, t wait_keystroke(60000),
//                         i wait_input(60000) (takes no key); logs "k:xx",
//                         "w:xxxx", "t:xxxx" and "i:n", the last one numbered
//                         on row 1, prints the whole log and returns 0 when the
//                         pattern is done
//   reads-behind PATTERN  the first read, then waits until a key is queued,
//                         presents, and waits (without reading) until the
//                         terminal has input again before the other reads
//   reads-ctrl-c PATTERN  the same with Ctrl-C as a keystroke
//   wait MS               wait_keystroke(MS) until Esc; row 0 counts the
//                         timeouts and those that came early, row 1 logs keys
//   poll                  key_ready() every 5 ms until Esc; row 0 counts the
//                         polls that found no key, row 1 logs keys
//   catch-all             reads keys for ever, catching every exception (x
//                         throws one); row 0 counts them
//   presents SIGNAL       present() for ever and nothing else, row 0 counting
//                         the updates; SIGNAL (URG, INT or -) is ignored from
//                         the start, as a program may inherit it
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <textwin/keys.h>
#include <textwin/terminal.h>

using namespace textwin;

namespace {

void show(SimulatedDisplay &display, int row, const std::string &text) {
    for (int col = 0; col < display.columns(); ++col) {
        const char ch = col < static_cast<int>(text.size()) ? text[col] : ' ';
        display.set_cell(0, col, row, static_cast<Cell>(0x0700 | static_cast<uint8_t>(ch)));
    }
}

std::string hex(const char *format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string read_as(Console &console, char how) {
    switch (how) {
    case 'k':
        return hex("k:%02x ", console.read_key());
    case 't':
        return hex("t:%04x ", static_cast<unsigned>(console.wait_keystroke(60000)));
    case 'i':
        return hex("i:%u ", static_cast<unsigned>(console.wait_input(60000)));
    default:
        return hex("w:%04x ", console.read_keystroke());
    }
}

// behind: after the first read, a key is left queued and the program waits
// for the terminal to hold new input, so the next read finds both.
int reads(SimulatedDisplay &display, Console &console, const char *pattern, bool behind) {
    std::string log;
    int count = 0;
    for (const char *read = pattern; *read != '\0'; ++read) {
        const std::string entry = read_as(console, *read);
        log += entry;
        show(display, 1, std::to_string(++count) + " " + entry);
        if (behind && count == 1) {
            console.print("kept behind the break\n");
            console.wait_input(-1);
            console.present();
            pollfd input = {STDIN_FILENO, POLLIN, 0};
            while (::poll(&input, 1, -1) != 1) {
            }
        }
    }
    console.print((log + "\n").c_str());
    return 0;
}

int wait(SimulatedDisplay &display, Console &console, int timeout_ms) {
    int timeouts = 0;
    int early = 0;
    std::string log;
    for (;;) {
        show(display, 0,
             "timeouts " + std::to_string(timeouts) + " early " + std::to_string(early));
        const auto start = std::chrono::steady_clock::now();
        const int keystroke = console.wait_keystroke(timeout_ms);
        if (keystroke == TW_KEY_ESC) {
            return 0;
        }
        if (keystroke < 0) {
            ++timeouts;
            early +=
                std::chrono::steady_clock::now() - start < std::chrono::milliseconds(timeout_ms);
        } else {
            log += hex("%04x ", static_cast<unsigned>(keystroke));
            show(display, 1, log);
        }
    }
}

int poll(SimulatedDisplay &display, Console &console) {
    int idle = 0;
    std::string log;
    for (;;) {
        show(display, 0, "idle " + std::to_string(idle));
        if (!console.key_ready()) {
            ++idle;
            usleep(5000);
            continue;
        }
        const uint16_t keystroke = console.read_keystroke();
        if (keystroke == TW_KEY_ESC) {
            return 0;
        }
        log += hex("%04x ", keystroke);
        show(display, 1, log);
    }
}

int catch_all(SimulatedDisplay &display, Console &console) {
    console.print("kept for standard output\n");
    int caught = 0;
    std::string log;
    for (;;) {
        show(display, 0, "caught " + std::to_string(caught));
        try {
            const uint16_t keystroke = console.read_keystroke();
            log += hex("%04x ", keystroke);
            show(display, 1, log);
            if (keystroke == (TW_SCAN_X << 8 | 'x')) {
                throw std::runtime_error("x");
            }
        } catch (...) {
            ++caught; // and on, as a program that swallows everything would
        }
    }
}

int presents(SimulatedDisplay &display, Console &console) {
    console.print("kept behind the break\n");
    for (long updates = 0;; ++updates) {
        show(display, 0, "updates " + std::to_string(updates));
        console.present();
    }
}

} // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const char *argument = argc > 2 ? argv[2] : "";
    if (mode == "presents") {
        const std::string ignored = argument;
        if (ignored == "URG" || ignored == "INT") {
            signal(ignored == "URG" ? SIGURG : SIGINT, SIG_IGN);
        }
    }
    SimulatedDisplay display;
    display.install();
    show(display, 0, "ready");
    return terminal_run(display, [&](Console &console) {
        if (mode == "reads" || mode == "reads-behind") {
            return reads(display, console, argument, mode == "reads-behind");
        }
        if (mode == "reads-ctrl-c") {
            console.set_ctrl_c(CtrlC::kKeystroke);
            return reads(display, console, argument, false);
        }
        if (mode == "wait") {
            return wait(display, console, std::atoi(argument));
        }
        if (mode == "poll") {
            return poll(display, console);
        }
        if (mode == "catch-all") {
            return catch_all(display, console);
        }
        if (mode == "presents") {
            return presents(display, console);
        }
        console.print("unknown mode\n");
        return 2;
    });
}
