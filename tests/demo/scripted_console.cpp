#include "scripted_console.h"

#include <utility>

using namespace textwin;

ScriptedConsole &ScriptedConsole::key(uint8_t code) {
    script_.push_back({code, {}});
    return *this;
}

ScriptedConsole &ScriptedConsole::extended(uint8_t scan) {
    return key(0).key(scan);
}

ScriptedConsole &ScriptedConsole::type(const std::string &text) {
    for (const char c : text) {
        key(static_cast<uint8_t>(c));
    }
    return *this;
}

ScriptedConsole &ScriptedConsole::presses(int count) {
    for (int i = 0; i < count; ++i) {
        key(' ');
    }
    return *this;
}

ScriptedConsole &ScriptedConsole::then(std::function<void()> check) {
    script_.push_back({0, std::move(check)});
    return *this;
}

uint8_t ScriptedConsole::read_key() {
    while (!script_.empty() && script_.front().check) {
        const std::function<void()> check = std::move(script_.front().check);
        script_.pop_front();
        check();
    }
    if (script_.empty()) {
        throw OutOfKeys{};
    }
    const uint8_t code = script_.front().code;
    script_.pop_front();
    return code;
}

void ScriptedConsole::put_char(uint8_t code) {
    if (code == 0x07) {
        ++bells_;
    } else {
        console_output_ += static_cast<char>(code);
    }
}
