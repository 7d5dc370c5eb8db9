// Turns a string of bytes (a fuzzer's input or a seeded random stream) into
// the choices of a generated test: small numbers in a range, words, flags.
// Once the bytes run out every choice is 0 and empty() tells the caller to
// stop, so any input, the empty one included, decodes to a valid run.
#ifndef TEXTWIN_TESTS_BYTE_READER_H
#define TEXTWIN_TESTS_BYTE_READER_H

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool empty() const { return next_ >= bytes_.size(); }

    uint8_t byte() { return empty() ? 0 : bytes_[next_++]; }

    uint16_t word() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(byte() << 8 | low);
    }

    int16_t any_int16() { return static_cast<int16_t>(word()); }

    // A number from lo to hi inclusive; lo when the bytes have run out.
    int between(int lo, int hi) {
        const unsigned span = static_cast<unsigned>(hi - lo) + 1;
        const unsigned draw = span <= 0x100 ? byte() : word();
        return lo + static_cast<int>(draw % span);
    }

    // True about once in n draws.
    bool one_in(int n) { return !empty() && between(0, n - 1) == 0; }

  private:
    std::span<const uint8_t> bytes_;
    size_t next_ = 0;
};

// count bytes of a random stream from seed, the same on every run.
inline std::vector<uint8_t> seeded_bytes(unsigned seed, size_t count) {
    std::mt19937 generator(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t &byte : bytes) {
        byte = static_cast<uint8_t>(generator() >> 24);
    }
    return bytes;
}

#endif
