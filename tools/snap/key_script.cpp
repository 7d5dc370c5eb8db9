/*
 * Plays a queue of keys and checks to a program through the console's key calls. Keys and checks
 * share steps_, so a check runs exactly between the keys it was added between. Reads take a key by
 * way of reach_key, which runs the checks in front of it, unless half_read_ still holds a key
 * already taken off the queue.
 */
#include "key_script.h"

#include <algorithm>

#include <textwin/keys.h>

using namespace textwin;

bool KeyScriptConsole::add_words(const std::string &words) {
    std::deque<uint16_t> read;
    size_t at = 0;
    while ((at = words.find_first_not_of(" ,", at)) != std::string::npos) {
        const size_t end = std::min(words.find_first_of(" ,", at), words.size());
        const std::string word = words.substr(at, end - at);
        if (word.size() > 4 ||
            word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return false;
        }
        read.push_back(static_cast<uint16_t>(std::stoul(word, nullptr, 16)));
        at = end;
    }
    // Queued only after the whole list has parsed, so a bad word adds no keys at all.
    for (const uint16_t word : read) {
        steps_.push_back({word, {}});
    }
    return true;
}

void KeyScriptConsole::add_text(const std::string &text) {
    for (const char c : text) {
        steps_.push_back({tw_key_of_char(static_cast<uint8_t>(c)), {}});
    }
}

void KeyScriptConsole::add_check(std::function<void()> check) {
    steps_.push_back({0, std::move(check)});
}

int KeyScriptConsole::keys_left() const {
    return static_cast<int>(
        std::count_if(steps_.begin(), steps_.end(), [](const Step &s) { return !s.check; }));
}

bool KeyScriptConsole::reach_key() {
    while (!steps_.empty() && steps_.front().check) {
        // Moved out and popped before the call, so a check that throws or reads keys itself is not
        // met again.
        const std::function<void()> check = std::move(steps_.front().check);
        steps_.pop_front();
        check();
    }
    return !steps_.empty();
}

uint16_t KeyScriptConsole::take() {
    if (!reach_key()) {
        throw KeysUsedUp{};
    }
    const uint16_t word = steps_.front().word;
    steps_.pop_front();
    return word;
}

uint8_t KeyScriptConsole::read_key() {
    if (half_read_ != 0) {
        const uint8_t scan = tw_key_scan(half_read_);
        half_read_ = 0;
        return scan;
    }
    const uint16_t word = take();
    // The word 4800 gives 0 now and its scan code on the next call.
    if (tw_key_char(word) == 0) {
        half_read_ = word;
    }
    return tw_key_char(word);
}

bool KeyScriptConsole::key_ready() {
    return half_read_ != 0 || reach_key();
}

uint16_t KeyScriptConsole::read_keystroke() {
    if (half_read_ != 0) {
        const uint16_t word = half_read_;
        half_read_ = 0;
        return word;
    }
    return take();
}

// The timeout is ignored: a key comes at once, or KeysUsedUp is thrown.
int KeyScriptConsole::wait_keystroke(int) {
    return read_keystroke();
}
