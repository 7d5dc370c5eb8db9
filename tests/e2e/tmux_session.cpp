/*
 * Drives a tmux server of its own through the tmux command line. The constructor starts a detached
 * 100x40 session running the given command; keys go in with send-keys, and the screen and pane
 * variables are read back as text. Each call runs one tmux process through run() and returns when
 * it ends, which says nothing about the program in the pane, so callers poll with wait_for().
 */
#include "tmux_session.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// For the shell that runs tmux: one argument, single quotes kept literal.
std::string quoted(const std::string &text) {
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

TmuxSession::TmuxSession(const std::string &command)
    : socket_("textwin-test-" + std::to_string(getpid())) {
    run("-f /dev/null new-session -d -s test -x 100 -y 40 " + quoted(command));
    // Keeps the pane after its command ends, so its last output can still be read.
    run("set-option -t test remain-on-exit on");
}

TmuxSession::~TmuxSession() {
    run("kill-server");
}

void TmuxSession::send_key(const std::string &name) {
    run("send-keys -t test " + quoted(name));
}

void TmuxSession::send_text(const std::string &text) {
    run("send-keys -t test -l " + quoted(text));
}

std::string TmuxSession::screen() {
    return run("capture-pane -p -t test");
}

std::string TmuxSession::pane(const std::string &variable) {
    std::string value = run("display-message -p -t test " + quoted("#{" + variable + "}"));
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

bool TmuxSession::wait_for(const std::function<bool()> &condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string TmuxSession::run(const std::string &arguments) {
    // Error messages from tmux land in the returned text too.
    const std::string command = "tmux -L " + socket_ + " " + arguments + " 2>&1";
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t read = 0;
        while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            output.append(buffer.data(), read);
        }
        pclose(pipe);
    }
    return output;
}
