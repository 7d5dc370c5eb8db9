// The system calls of the console on a pseudo-terminal, counted in process:
// the screen's writes through its write seam, and every call that could
// look at the terminal (poll, ppoll, select, read, ioctl, fcntl) through
// the linker's --wrap of this test. An update with no input arriving is its
// write alone; a key waited for is its read alone; input that arrives is
// looked at by the next update, so that a Ctrl-C there, also behind queued
// keys, ends the program at once; a resize cuts a waiting read short; the
// descriptor is left as it was found.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdarg>
#include <fstream>
#include <string>
#include <thread>

#include "terminal/terminal_console.h"
#include "terminal/terminal_screen.h"
#include "terminal/terminal_signals.h"
#include <textwin/keys.h>
#include <textwin/simulated_display.h>

using namespace textwin;
using namespace textwin::detail;

namespace {

bool counting = false;
int looks = 0;  // calls that look at a descriptor
int writes = 0; // the screen's writes

} // namespace

extern "C" {
int __real_poll(pollfd *fds, nfds_t count, int timeout);
int __real_ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask);
int __real_select(int count, fd_set *in, fd_set *out, fd_set *error, timeval *timeout);
ssize_t __real_read(int fd, void *data, size_t length);
int __real_ioctl(int fd, unsigned long request, void *argument);
int __real_fcntl(int fd, int command, long argument);

int __wrap_poll(pollfd *fds, nfds_t count, int timeout) {
    looks += counting ? 1 : 0;
    return __real_poll(fds, count, timeout);
}
int __wrap_ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask) {
    looks += counting ? 1 : 0;
    return __real_ppoll(fds, count, timeout, mask);
}
int __wrap_select(int count, fd_set *in, fd_set *out, fd_set *error, timeval *timeout) {
    looks += counting ? 1 : 0;
    return __real_select(count, in, out, error, timeout);
}
ssize_t __wrap_read(int fd, void *data, size_t length) {
    looks += counting ? 1 : 0;
    return __real_read(fd, data, length);
}
int __wrap_ioctl(int fd, unsigned long request, ...) {
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    looks += counting ? 1 : 0;
    return __real_ioctl(fd, request, argument);
}
int __wrap_fcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    const long argument = va_arg(arguments, long);
    va_end(arguments);
    looks += counting ? 1 : 0;
    return __real_fcntl(fd, command, argument);
}
}

namespace {

ssize_t count_write(int fd, const void *data, size_t length) {
    writes += counting ? 1 : 0;
    return ::write(fd, data, length);
}

enum class Ended { kByBreak, kByHangUp };
void end_by_break() {
    throw Ended::kByBreak;
}
void end_by_hang_up() {
    throw Ended::kByHangUp;
}

// The counts of one stretch of console calls.
struct Calls {
    int writes = 0;
    int looks = 0;
};

class ConsoleUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::setlocale(LC_ALL, "C.UTF-8");
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
        ASSERT_EQ(pipe2(wake_, O_CLOEXEC | O_NONBLOCK), 0);
        screen_ = std::make_unique<TerminalScreen>(slave_, slave_, "xterm-256color", count_write);
        ASSERT_TRUE(screen_->ok());
        console_ = std::make_unique<TerminalConsole>(display_, *screen_, slave_, wake_[0],
                                                     end_by_break, end_by_hang_up);
        console_->present(); // the first look, and the whole screen
        drain();
    }
    void TearDown() override {
        console_.reset();
        screen_.reset();
        close(wake_[0]);
        close(wake_[1]);
        close(slave_);
        close(master_);
    }

    // Reads what the screen wrote, so that its writes never block.
    void drain() {
        char bytes[4096];
        pollfd fd{master_, POLLIN, 0};
        while (__real_poll(&fd, 1, 0) == 1 && __real_read(master_, bytes, sizeof bytes) > 0) {
        }
    }
    void type(const std::string &bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Waits until the console has the note of input that the terminal holds.
    bool noted() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!signals_input_noted()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            sched_yield();
        }
        return true;
    }
    template <typename Work>
    Calls count(Work work) {
        writes = 0;
        looks = 0;
        counting = true;
        work();
        counting = false;
        const Calls calls{writes, looks};
        drain();
        return calls;
    }
    void put(char character) {
        display_.set_cell(0, 0, 0, static_cast<Cell>(0x1E00 | static_cast<uint8_t>(character)));
    }

    int master_ = -1, slave_ = -1;
    int wake_[2] = {-1, -1};
    SimulatedDisplay display_;
    std::unique_ptr<TerminalScreen> screen_;
    std::unique_ptr<TerminalConsole> console_;
};

TEST_F(ConsoleUpdateTest, AnUpdateWithNoInputArrivingIsItsWriteAlone) {
    for (const char character : std::string("abc")) {
        SCOPED_TRACE(character);
        put(character);
        const Calls calls = count([&] { console_->present(); });
        EXPECT_EQ(calls.writes, 1);
        EXPECT_EQ(calls.looks, 0);
    }
    const Calls unchanged = count([&] { EXPECT_FALSE(console_->key_ready()); });
    EXPECT_EQ(unchanged.writes + unchanged.looks, 0);
}

TEST_F(ConsoleUpdateTest, InputThatArrivedIsTakenByTheNextUpdate) {
    type("x");
    ASSERT_TRUE(noted());
    const Calls calls = count([&] { EXPECT_TRUE(console_->key_ready()); });
    EXPECT_GE(calls.looks, 1);
    EXPECT_EQ(console_->read_keystroke(), 0x2D78);
    // Taken, the input costs the updates after it nothing.
    put('y');
    const Calls after = count([&] { console_->present(); });
    EXPECT_EQ(after.writes, 1);
    EXPECT_EQ(after.looks, 0);
}

TEST_F(ConsoleUpdateTest, AKeyWaitedForIsItsReadAlone) {
    type("a");
    EXPECT_EQ(console_->read_keystroke(), 0x1E61); // the update's note of input ends here
    for (const char key : std::string("bcd")) {
        SCOPED_TRACE(key);
        type(std::string(1, key));
        uint16_t keystroke = 0;
        const Calls calls = count([&] { keystroke = console_->read_keystroke(); });
        EXPECT_EQ(tw_key_char(keystroke), key);
        EXPECT_EQ(calls.looks, 1);
        EXPECT_EQ(calls.writes, 0);
    }
}

TEST_F(ConsoleUpdateTest, CtrlCEndsTheProgramAtTheFirstUpdateOrReadAfterIt) {
    static const struct {
        const char *what;
        const char *ahead; // keys typed and queued before the Ctrl-C
        bool by_read;      // the call after it reads a key, else it presents
    } kCases[] = {
        {"present", "", false},
        {"present, keys queued", "ab", false},
        {"read, keys queued", "ab", true},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        if (*c.ahead != '\0') {
            type(c.ahead);
            ASSERT_TRUE(noted());
            console_->present();
            ASSERT_TRUE(console_->key_ready());
        }
        type("\x03");
        ASSERT_TRUE(noted());
        bool ended = false;
        try {
            if (c.by_read) {
                console_->read_keystroke();
            } else {
                console_->present();
            }
        } catch (Ended how) {
            ended = how == Ended::kByBreak;
        }
        EXPECT_TRUE(ended);
        // The next case starts from an empty queue.
        console_->set_ctrl_c(CtrlC::kKeystroke);
        while (console_->key_ready()) {
            console_->read_keystroke();
        }
        console_->set_ctrl_c(CtrlC::kEndsProgram);
    }
}

// Whether thread is asleep in the kernel (its state in /proc is S).
bool asleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t end = line.rfind(')');
    return end != std::string::npos && line.compare(end + 1, 3, " S ") == 0;
}

// A resize while wait_input waits in the blocking read: the read is cut
// short and the resize reported, whichever thread the signal reaches.
TEST_F(ConsoleUpdateTest, AResizeCutsAWaitingReadShortOnAnyThread) {
    termios modes{};
    tcgetattr(slave_, &modes);
    signals_install(slave_, slave_, modes, wake_[1]);
    for (const bool on_reader : {true, false}) {
        SCOPED_TRACE(on_reader ? "the signal reaches the reader" : "it reaches another thread");
        const pid_t reader = gettid();
        std::atomic<bool> done{false};
        std::thread resizer([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!asleep(reader) && std::chrono::steady_clock::now() < deadline) {
                sched_yield();
            }
            if (on_reader) {
                tgkill(getpid(), reader, SIGWINCH);
            } else {
                pthread_kill(pthread_self(), SIGWINCH);
            }
            // Should the read go on waiting, a key ends it, and the test fails.
            while (!done && std::chrono::steady_clock::now() < deadline + std::chrono::seconds(5)) {
                sched_yield();
            }
            if (!done) {
                type("z");
            }
        });
        const int what = console_->wait_input(-1);
        done = true;
        resizer.join();
        EXPECT_EQ(what, TW_INPUT_RESIZE);
        console_->terminal_size(); // taken
        while (console_->key_ready()) {
            console_->read_keystroke();
        }
    }
    signals_remove();
}

// What the console changes on the terminal's descriptor to be told of
// input is put back when it ends, so that the shell's reads signal no one.
TEST_F(ConsoleUpdateTest, TheDescriptorIsLeftAsItWasFound) {
    const auto settings = [&] {
        f_owner_ex owner{};
        __real_fcntl(slave_, F_GETOWN_EX, reinterpret_cast<long>(&owner));
        return std::to_string(__real_fcntl(slave_, F_GETFL, 0)) + " " +
               std::to_string(__real_fcntl(slave_, F_GETSIG, 0)) + " " +
               std::to_string(owner.type) + ":" + std::to_string(owner.pid);
    };
    console_.reset();
    const std::string before = settings();
    console_ = std::make_unique<TerminalConsole>(display_, *screen_, slave_, wake_[0], end_by_break,
                                                 end_by_hang_up);
    console_->present();
    EXPECT_NE(settings(), before); // the watch is on
    type("a");
    EXPECT_EQ(console_->read_keystroke(), 0x1E61);
    console_->present();
    console_.reset();
    EXPECT_EQ(settings(), before);
}

} // namespace
