/*
 * Rewrites a VT52 byte stream as ANSI. Input is appended to what the last call held back, then
 * scanned once; plain bytes are copied, and a sequence is replaced only when all its bytes are
 * there.
 */
#include "vt52_front.h"

namespace {

// The ANSI form of the VT52 sequence ESC final; empty for one to pass.
std::string_view ansi_of(char final) {
    switch (final) {
    case 'A':
        return "\x1b[A";
    case 'B':
        return "\x1b[B";
    case 'C':
        return "\x1b[C";
    case 'D':
        return "\x1b[D";
    case 'H':
        return "\x1b[H";
    case 'J':
        return "\x1b[J";
    case 'K':
        return "\x1b[K";
    case 'I':
        return "\x1bM";
    case 'F':
        return "\x1b(0";
    case 'G':
        return "\x1b(B";
    default:
        return {};
    }
}

} // namespace

std::string Vt52Front::translate(std::string_view bytes) {
    std::string out;
    held_ += bytes;
    size_t at = 0;
    while (at < held_.size()) {
        if (held_[at] != '\x1b') {
            out += held_[at++];
            continue;
        }
        if (at + 1 >= held_.size()) {
            break;
        }
        const char final = held_[at + 1];
        if (final == 'Y') {
            if (at + 3 >= held_.size()) {
                break;
            }
            // Position bytes start at 0x20 for the first row or column, while ANSI counts from 1,
            // hence 0x1F: bytes 0x23 and 0x2A give row 4, column 11.
            const int row = static_cast<unsigned char>(held_[at + 2]) - 0x1F;
            const int col = static_cast<unsigned char>(held_[at + 3]) - 0x1F;
            out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
            at += 4;
            continue;
        }
        const std::string_view ansi = ansi_of(final);
        if (ansi.empty()) {
            out.append(held_, at, 2);
        } else {
            out += ansi;
        }
        at += 2;
    }
    // Only an unfinished sequence stays, to be scanned again from its ESC.
    held_.erase(0, at);
    return out;
}
