/*
 * Forks a child on a fresh pseudo-terminal, then talks to it through the master end. round_trip
 * notes the time, writes with send and lets wait_for read until the answer appears, so the figure
 * covers the child's work and both crossings of the terminal. A failed fork leaves pid_ negative,
 * and the destructor then signals and reaps nothing.
 */
#include "program_behind_pty.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

ProgramBehindPty::ProgramBehindPty(const char *program, const char *argument) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(program, program, argument, nullptr);
        // Reached when execl fails; _exit skips the exit handlers and unflushed stdio buffers
        // copied from the parent.
        _exit(127);
    }
}

ProgramBehindPty::~ProgramBehindPty() {
    if (pid_ > 0) {
        send("q");
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

bool ProgramBehindPty::send(std::string_view bytes) {
    return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

bool ProgramBehindPty::wait_for(std::string_view text) {
    seen_.clear();
    char bytes[4096];
    while (seen_.find(text) == std::string::npos) {
        pollfd fd{master_, POLLIN, 0};
        // The limit restarts at each read, so it bounds silence rather than the whole wait.
        if (poll(&fd, 1, 1000) <= 0) {
            return false;
        }
        const ssize_t count = read(master_, bytes, sizeof bytes);
        if (count <= 0) {
            return false;
        }
        seen_.append(bytes, static_cast<size_t>(count));
        // Keep only a tail that may hold the start of text.
        if (seen_.size() > 4 * text.size() + 4096) {
            seen_.erase(0, seen_.size() - text.size());
        }
    }
    return true;
}

double ProgramBehindPty::round_trip(std::string_view bytes, std::string_view answer) {
    const auto start = std::chrono::steady_clock::now();
    if (!send(bytes) || !wait_for(answer)) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
