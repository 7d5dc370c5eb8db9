/*
 * Plays a queue of steps as console input: the chained builders append at the back, and the reads
 * consume from the front through reach_key and take_code. An extended key can be split between two
 * reads, so half_read_ (from a word) and scan_next_ (from a 0 code) carry its second half over.
 * Each read looks at these before it touches the queue.
 */
#include "scripted_console.h"

#include <utility>

#include <textwin/keys.h>

using namespace textwin;

ScriptedConsole &ScriptedConsole::key(uint8_t code) {
    script_.push_back({Kind::kCode, code, {}});
    return *this;
}

ScriptedConsole &ScriptedConsole::extended(uint8_t scan) {
    return key(0).key(scan);
}

ScriptedConsole &ScriptedConsole::keystroke(uint16_t word) {
    script_.push_back({Kind::kWord, word, {}});
    return *this;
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

ScriptedConsole &ScriptedConsole::silence() {
    script_.push_back({Kind::kSilence, 0, {}});
    return *this;
}

ScriptedConsole &ScriptedConsole::then(std::function<void()> check) {
    script_.push_back({Kind::kCheck, 0, std::move(check)});
    return *this;
}

bool ScriptedConsole::reach_key(bool stop_at_silence) {
    while (!script_.empty() && script_.front().kind != Kind::kCode &&
           script_.front().kind != Kind::kWord) {
        if (script_.front().kind == Kind::kSilence) {
            if (stop_at_silence) {
                return false;
            }
            script_.pop_front();
            continue;
        }
        const std::function<void()> check = std::move(script_.front().check);
        // Popped before it runs, so the check sees a queue without itself, and a read made inside
        // it could not run it again.
        script_.pop_front();
        check();
    }
    return !script_.empty();
}

uint8_t ScriptedConsole::take_code() {
    Step &step = script_.front();
    if (step.kind == Kind::kCode) {
        // Copied out first, because pop_front destroys the Step that step refers to.
        const auto code = static_cast<uint8_t>(step.value);
        script_.pop_front();
        // After a 0 the next code is the scan code, whoever reads it.
        scan_next_ = code == 0 && !scan_next_;
        return code;
    }
    scan_next_ = false;
    // A word: its character, or 0 with the scan code left for the next read.
    const uint16_t word = step.value;
    script_.pop_front();
    // The word 0x4800 has character 0: this read returns 0 and the next read_key returns 0x48 from
    // half_read_.
    if (tw_key_char(word) == 0) {
        half_read_ = word;
    }
    return tw_key_char(word);
}

uint8_t ScriptedConsole::read_key() {
    if (half_read_ != 0) {
        const uint8_t scan = tw_key_scan(half_read_);
        half_read_ = 0;
        return scan;
    }
    if (!reach_key(false)) {
        throw OutOfKeys{};
    }
    return take_code();
}

uint16_t ScriptedConsole::read_keystroke() {
    if (half_read_ != 0) {
        const uint16_t word = half_read_;
        half_read_ = 0;
        return word;
    }
    if (!reach_key(false)) {
        throw OutOfKeys{};
    }
    // Tested before the kinds of step below, since the next code is a scan code here and not a
    // character: 0x48 becomes 0x4800.
    if (scan_next_) {
        // read_key took the 0 of this extended key: hand it over whole.
        return static_cast<uint16_t>(take_code() << 8);
    }
    if (script_.front().kind == Kind::kWord) {
        const uint16_t word = script_.front().value;
        script_.pop_front();
        return word;
    }
    const uint8_t code = take_code();
    if (code != 0) {
        return tw_key_of_char(code);
    }
    // 0 then a scan code: one extended key.
    if (!reach_key(false)) {
        throw OutOfKeys{};
    }
    return static_cast<uint16_t>(take_code() << 8);
}

int ScriptedConsole::wait_keystroke(int timeout_ms) {
    // No real time is measured. A half-read key is handed over at once, and a negative timeout
    // passes over silences because read_keystroke does.
    if (half_read_ == 0 && !scan_next_ && timeout_ms >= 0 && !reach_key(true)) {
        // reach_key(true) fails for two reasons, an empty script or a silence at the front, and
        // only the silence counts as a timeout.
        if (script_.empty()) {
            throw OutOfKeys{};
        }
        script_.pop_front(); // the silence: the time passes with no key
        return -1;
    }
    return read_keystroke();
}

bool ScriptedConsole::key_ready() {
    ++presents_;
    if (half_read_ != 0 || scan_next_) {
        return true;
    }
    // The key stays in the queue for the read that follows, but checks ahead of it have run by
    // now.
    if (reach_key(true)) {
        return true;
    }
    if (script_.empty()) {
        throw OutOfKeys{};
    }
    script_.pop_front(); // one look, in silence
    return false;
}

void ScriptedConsole::put_char(uint8_t code) {
    if (code == 0x07) {
        ++bells_;
    } else {
        console_output_ += static_cast<char>(code);
    }
}
