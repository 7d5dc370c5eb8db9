/*
 * Runs a side program as a child with its own session and terminal, and drives it in lockstep over
 * two pipes. The constructor blocks until the ready answer arrives; run then sends an iteration
 * number and handles answers until a non-negative one gives the time. Pages received on the way
 * collect in pages_, and terminal_mismatch later compares them with what the terminal showed.
 * SameCpu pins the calling thread and the child to one core for as long as it lives.
 */
#include "side_by_side_program.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "terminal/terminfo.h"
#include "terminal/viewport.h"
#include "terminal_picture.h"

namespace {

// Reads or writes all of size bytes; false when the pipe ended.
bool read_all(int fd, void *bytes, size_t size) {
    // A pipe read may return less than asked for, so at and size advance until the whole value or
    // page is in.
    auto *at = static_cast<char *>(bytes);
    while (size > 0) {
        const ssize_t count = read(fd, at, size);
        if (count <= 0) {
            return false;
        }
        at += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

} // namespace

SideProgram::SideProgram(const char *program, const char *argument) : pty_(true) {
    int commands[2], answers[2];
    if (pipe(commands) != 0) {
        return;
    }
    if (pipe(answers) != 0) {
        close(commands[0]);
        close(commands[1]);
        return;
    }
    // Built before the fork: the child only calls what is safe after it.
    char term[] = "TERM=xterm-256color", locale[] = "LC_ALL=C.UTF-8";
    char *environment[] = {term, locale, nullptr};
    char *arguments[] = {const_cast<char *>(program), const_cast<char *>(argument), nullptr};
    const int slave = pty_.slave();
    pid_ = fork();
    if (pid_ == 0) {
        // A session of its own, with the pseudo-terminal as its terminal.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        dup2(commands[0], kCommandFd);
        dup2(answers[1], kAnswerFd);
        // This also closes the child's copies of the parent's pipe ends; holding the command
        // pipe's write end would keep the child from seeing end of file there.
        close_range(kAnswerFd + 1, ~0U, 0);
        execve(program, arguments, environment);
        _exit(127);
    }
    close(commands[0]);
    // With the parent's copy of the write end gone, a child that dies makes read return 0 instead
    // of blocking for good.
    close(answers[1]);
    command_ = commands[1];
    answer_ = answers[0];
    int64_t value = 0;
    ready_ = pid_ > 0 && answer(value) && value == kReadyAnswer;
}

SideProgram::~SideProgram() {
    if (pid_ > 0) {
        send(kQuitCommand);
        close(command_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (answer_ >= 0) {
        close(answer_);
    }
}

bool SideProgram::send(int32_t command) {
    // A write to a child that has gone fails here rather than ending the process, because
    // side_by_side_main ignores SIGPIPE.
    return write(command_, &command, sizeof command) == sizeof command;
}

bool SideProgram::answer(int64_t &value) {
    return read_all(answer_, &value, sizeof value);
}

bool SideProgram::receive_page() {
    SentPage sent{};
    // The bounds are checked before the sizes are multiplied, so the cell buffer holds at most
    // 1,000,000 cells.
    if (!read_all(answer_, &sent, sizeof sent) || sent.columns <= 0 || sent.rows <= 0 ||
        sent.columns > 1000 || sent.rows > 1000) {
        return false;
    }
    ShownPage page;
    page.columns = sent.columns;
    page.rows = sent.rows;
    page.mode = sent.mode;
    page.cursor_col = sent.cursor_col;
    page.cursor_row = sent.cursor_row;
    page.cursor_start = sent.cursor_start;
    page.cursor_end = sent.cursor_end;
    page.blink = sent.blink != 0;
    std::copy(std::begin(sent.colours), std::end(sent.colours), page.colours.begin());
    page.cells.resize(static_cast<size_t>(sent.columns * sent.rows));
    if (!read_all(answer_, page.cells.data(), page.cells.size() * sizeof(Cell))) {
        return false;
    }
    pages_.push_back(std::move(page));
    return true;
}

double SideProgram::run(int iteration, const std::function<void()> &checkpoint) {
    if (!ready_ || !send(iteration)) {
        return -1;
    }
    int64_t value = 0;
    while (answer(value)) {
        // Times are non-negative and the protocol's other answers negative, so the sign tells them
        // apart; 2500000 ns becomes 0.0025 s.
        if (value >= 0) {
            return static_cast<double>(value) * 1e-9;
        }
        if (value == kPageAnswer) {
            if (!receive_page()) {
                break;
            }
            continue;
        }
        if (value != kCheckpointAnswer || !receive_page()) {
            break;
        }
        if (checkpoint) {
            checkpoint();
        }
        if (!send(kGoOnCommand)) {
            break;
        }
    }
    // After a broken exchange the place in the answer stream is unknown, so later runs fail at
    // once.
    ready_ = false;
    return -1;
}

SameCpu::SameCpu(const SideProgram &program) {
    if (sched_getaffinity(0, sizeof before_, &before_) != 0) {
        return;
    }
    const int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ok_ = cpu >= 0 && sched_setaffinity(0, sizeof one, &one) == 0 &&
          sched_setaffinity(program.pid(), sizeof one, &one) == 0;
}

SameCpu::~SameCpu() {
    sched_setaffinity(0, sizeof before_, &before_);
}

std::string SideProgram::terminal_mismatch(size_t at, const ShownScreen &shown) const {
    if (at >= pages_.size()) {
        // at counts from 0, the message from 1.
        return "textwin's program sent no page for checkpoint " + std::to_string(at + 1);
    }
    textwin::detail::TerminalCaps caps;
    if (!textwin::detail::load_terminal_caps("xterm-256color", -1, caps)) {
        return "no terminfo description of xterm-256color";
    }
    const ShownPage &page = pages_[at];
    const std::string mismatch = picture_mismatch(
        shown, terminal_picture(page, caps, true, shown.columns, shown.rows,
                                textwin::detail::Viewport{0, 0, page.columns, page.rows, false}));
    return mismatch.empty() ? mismatch : "textwin's terminal: " + mismatch;
}
