// Fuzz target: any byte stream, in any split into reads and with the Esc
// timeout striking anywhere, decodes into valid PC key codes only: an
// ordinary key as one non-zero code, an extended key as 0 and a scan code.
// Every byte fed is accounted for by exactly one key, and without timeouts
// the split into reads does not change the keys.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

using namespace textwin;
using namespace textwin::detail;

namespace {

void check(bool holds, const char *what) {
    if (!holds) {
        std::fprintf(stderr, "key_decoder_fuzz: %s\n", what);
        std::abort();
    }
}

void check_keys(const std::vector<KeyEvent> &keys, std::string_view input) {
    std::string consumed;
    for (const KeyEvent &key : keys) {
        check(!key.bytes.empty(), "a key made of no bytes");
        consumed += key.bytes;
        switch (key.codes.size()) {
        case 0:
            break;
        case 1:
            check(key.codes[0] != 0, "an ordinary key with code 0");
            break;
        case 2:
            check(key.codes[0] == 0, "a two-code key that is not 0 then a scan code");
            break;
        default:
            check(false, "more than two codes for one key");
        }
    }
    check(consumed == input, "the keys' bytes differ from the bytes fed");
}

std::vector<uint8_t> codes_of(const std::vector<KeyEvent> &keys) {
    std::vector<uint8_t> codes;
    for (const KeyEvent &key : keys) {
        codes.insert(codes.end(), key.codes.begin(), key.codes.end());
    }
    return codes;
}

} // namespace

// The first byte chooses how the rest is cut into reads and where the
// timeout strikes between them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    uint32_t cut = data[0] * 2654435761u + 1;
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);

    KeyDecoder whole;
    std::vector<KeyEvent> at_once;
    whole.feed(input, at_once);
    whole.flush(at_once);
    check(!whole.waiting(), "bytes held after a flush");
    check_keys(at_once, input);

    KeyDecoder split;
    KeyDecoder timed;
    std::vector<KeyEvent> in_reads;
    std::vector<KeyEvent> with_timeouts;
    for (size_t at = 0; at < input.size();) {
        cut = cut * 1103515245u + 12345u;
        const size_t length = 1 + (cut >> 16) % 12;
        const std::string_view read = input.substr(at, length);
        split.feed(read, in_reads);
        timed.feed(read, with_timeouts);
        if ((cut >> 8) % 4 == 0) {
            timed.flush(with_timeouts);
        }
        at += read.size();
    }
    split.flush(in_reads);
    timed.flush(with_timeouts);
    check_keys(in_reads, input);
    check_keys(with_timeouts, input);
    check(codes_of(in_reads) == codes_of(at_once), "the split into reads changed the keys");
    return 0;
}
