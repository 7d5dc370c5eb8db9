// Prints the Unicode code point of every cell code, one "code point" pair of
// hexadecimal numbers a line, as the tree's cp437_to_unicode gives them:
// the font script maps the source font through the same table the terminal
// front end and the page dumps use.
#include <cstdio>

#include <textwin/cp437.h>

int main() {
    for (int code = 0; code < 256; ++code) {
        std::printf("%02X %04X\n", code,
                    static_cast<unsigned>(textwin::cp437_to_unicode(static_cast<uint8_t>(code))));
    }
    return 0;
}
