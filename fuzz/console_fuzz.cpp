// Fuzz target: the console services of a program on a terminal
// (TerminalConsole) reading any bytes from a socket in place of the
// terminal, in bursts with the Esc delay passing between them, for one of
// four terminal descriptions. The keystrokes the program reads must be
// those the key decoder gives for the same bursts (each ended by a flush),
// read while the next burst waits at the terminal; Ctrl-C ends the program
// where it is the break key (also behind queued keys, at the read that
// looks) and is a keystroke where the program asked for that; Ctrl-Z gives
// the terminal back and takes it again; every character the PC lacks rings
// the bell once; a terminal that goes away (the socket closed) ends the
// session within a few reads, never a loop. The screen's writes are kept in
// memory.
//
// The process leaves its session at start: its process group, orphaned,
// has the stop Ctrl-Z sends discarded, so the fuzzer is never stopped.
//
// Input: byte 0 chooses the terminal (bits 0-1), Ctrl-C as the break key
// or a keystroke (bit 2) and whether the terminal goes away after the last
// burst (bit 3); then bursts, each a length byte (1 + byte % 128) and its
// bytes, at most 16.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/handover.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_console.h"
#include "terminal/terminal_screen.h"
#include "terminal/terminfo.h"
#include "terminal/write_all.h"
#include <textwin/keys.h>
#include <textwin/simulated_display.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

constexpr const char *kTerms[] = {"xterm-256color", "rxvt-unicode", "linux", "vt220"};
constexpr size_t kMaxBursts = 16;

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "console_fuzz: %s\n", what);
        std::abort();
    }
}

// How the session ended, thrown from the console's end callbacks (which
// must not return).
enum class Ended { kByBreak, kByHangUp };
void end_by_break() {
    throw Ended::kByBreak;
}
void end_by_hang_up() {
    throw Ended::kByHangUp;
}

// What the screen wrote, and how many of its writes were the bell.
std::string written;
std::string bell;
int bells_written = 0;

ssize_t keep_write(int, const void *data, size_t length) {
    const std::string_view bytes(static_cast<const char *>(data), length);
    bells_written += !bell.empty() && bytes == bell ? 1 : 0;
    written += bytes;
    return static_cast<ssize_t>(length);
}

size_t unread(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 && count > 0 ? static_cast<size_t>(count) : 0;
}

size_t occurrences(const std::string &text, const std::string &part) {
    size_t found = 0;
    for (size_t at = text.find(part); !part.empty() && at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

// What the console must make of the keys: the program's keystrokes, the
// bells, the suspends, and whether Ctrl-C ended it.
struct Expected {
    std::vector<uint16_t> keystrokes;
    int bells = 0;
    size_t suspends = 0;
    bool broken = false;

    void take(const std::vector<KeyEvent> &keys, bool ctrl_c_ends) {
        for (const KeyEvent &key : keys) {
            if (broken || key.mouse) {
                continue;
            }
            bells += key.unmapped ? 1 : 0;
            if (key.keystroke == TW_KEY_CTRL_C && ctrl_c_ends) {
                broken = true;
            } else if (key.keystroke == TW_KEY_CTRL_Z) {
                ++suspends;
            } else if (key.keystroke != 0) {
                keystrokes.push_back(key.keystroke);
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // A session of our own (through a child where this process leads its
    // group and cannot leave it; the parent waits and ends as it did).
    if (setsid() < 0) {
        const pid_t child = fork();
        check(child >= 0, "cannot fork");
        if (child > 0) {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        }
        check(setsid() >= 0, "cannot leave the session");
    }
    // The hang-up's SIGHUP must not end the fuzzer; the Esc delay passes at
    // once when no byte waits.
    signal(SIGHUP, SIG_IGN);
    setenv("ESCDELAY", "0", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t setup = data[0];
    const char *term = kTerms[setup & 3];
    const bool ctrl_c_ends = (setup & 4) != 0;
    const bool hang_up = (setup & 8) != 0;
    std::vector<std::string_view> bursts;
    for (size_t at = 1; at < size && bursts.size() < kMaxBursts;) {
        const size_t length = std::min<size_t>(1 + data[at] % 128, size - at - 1);
        bursts.emplace_back(reinterpret_cast<const char *>(data + at + 1), length);
        at += 1 + length;
    }

    int sockets[2], wake[2];
    check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) == 0, "no socket pair");
    check(pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0, "no pipe");
    const int program = sockets[0], terminal = sockets[1];
    TerminalCaps caps;
    check(load_terminal_caps(term, -1, caps), "a terminal description is missing");
    written.clear();
    bell = caps.bell;
    bells_written = 0;

    Expected expected;
    std::vector<uint16_t> read;
    bool ended_by_break = false, ended_by_hang_up = false, terminal_open = true;
    {
        SimulatedDisplay display;
        TerminalScreen screen(program, program, term, keep_write);
        check(screen.ok(), "the screen did not take the terminal");
        TerminalConsole console(display, screen, program, wake[0], end_by_break, end_by_hang_up);
        console.set_ctrl_c(ctrl_c_ends ? CtrlC::kEndsProgram : CtrlC::kKeystroke);
        KeyDecoder model(screen.terminfo_keys());
        // Reads every keystroke queued. With Ctrl-C as the break key each
        // read first looks at the terminal, which may hold the next burst.
        const auto take_keys = [&] {
            uint16_t keystroke = 0;
            while (console.peek_keystroke(keystroke)) {
                read.push_back(console.read_keystroke());
            }
        };
        for (size_t i = 0; i < bursts.size(); ++i) {
            const bool last = i + 1 == bursts.size();
            std::vector<KeyEvent> keys;
            model.feed(bursts[i], keys);
            check(write_all(terminal, bursts[i].data(), bursts[i].size()), "cannot write");
            if (last && hang_up) {
                close(terminal);
                terminal_open = false;
            } else {
                model.flush(keys); // the Esc delay passes after each burst
            }
            expected.take(keys, ctrl_c_ends);
            try {
                // The previous burst's keys, read while this burst waits: a
                // Ctrl-C in it ends the program at the first of these reads.
                take_keys();
                // One read takes at most 256 bytes: a few reads take the
                // burst, one more sees the quiet (or the hang-up).
                for (int reads = 0; reads < 8; ++reads) {
                    const bool more = unread(program) > 0;
                    console.present();
                    if (!more) {
                        break;
                    }
                }
                check(!(last && hang_up), "the console reads on after the terminal went away");
            } catch (Ended how) {
                ended_by_break = how == Ended::kByBreak;
                ended_by_hang_up = how == Ended::kByHangUp;
            }
            if (ended_by_break || ended_by_hang_up) {
                break;
            }
        }
        // What is still queued, read without looking at the terminal (which
        // an ended session no longer has): the keys ahead of the break or
        // the hang-up, in order.
        console.set_ctrl_c(CtrlC::kKeystroke);
        take_keys();
    }
    if (terminal_open) {
        close(terminal);
    }
    close(program);
    close(wake[0]);
    close(wake[1]);

    check(read == expected.keystrokes, "the keystrokes read differ from the decoder's");
    check(ended_by_break == expected.broken, "Ctrl-C did not act as the program asked");
    check(ended_by_hang_up == (hang_up && !bursts.empty() && !expected.broken),
          "the session did not end when the terminal went away");
    check(bells_written == expected.bells, "not one bell per character the PC lacks");
    check(occurrences(written, take_over_bytes(caps)) == 1 + expected.suspends,
          "Ctrl-Z did not give the terminal back and take it again");
    return 0;
}
