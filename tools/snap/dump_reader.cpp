/*
 * Turns printed page text back into character-and-attribute cells in one pass over the bytes. A
 * line feed closes the row, an escape sequence changes the running attribute through
 * sgr_attribute, and anything else is decoded as UTF-8 and looked up in glyph_codes, the reverse
 * of cp437_to_unicode. Input that fits none of these stops the read with an error. Once the grid's
 * size is known to be in range, the rows are padded to one width and stored.
 */
#include "dump_reader.h"

#include <algorithm>
#include <map>

#include <textwin/cp437.h>
#include <textwin/utf8.h>

using namespace textwin;

namespace {

// The code each glyph character comes from. 0x00 and 0x20 print alike; the
// space reads back as 0x20.
const std::map<char32_t, uint8_t> &glyph_codes() {
    static const std::map<char32_t, uint8_t> codes = [] {
        std::map<char32_t, uint8_t> map;
        for (int code = 255; code >= 0; --code) {
            map[cp437_to_unicode(static_cast<uint8_t>(code))] = static_cast<uint8_t>(code);
        }
        // The loop ends on code 0x00, whose entry has by then replaced the one for 0x20.
        map[U' '] = 0x20;
        return map;
    }();
    return codes;
}

// ANSI colours are BGR (bit 0 red), the PC's IRGB (bit 0 blue).
int pc_colour(int ansi) {
    return ((ansi & 1) << 2) | (ansi & 2) | ((ansi >> 2) & 1);
}

// The attribute of one SGR sequence's parameters ("0;FG;BG[;5]" or "0").
bool sgr_attribute(const std::string &parameters, uint8_t &attr) {
    std::vector<int> numbers;
    size_t at = 0;
    // Running up to size() itself makes an empty list or a trailing ';' yield an empty number,
    // which is refused.
    while (at <= parameters.size()) {
        const size_t end = std::min(parameters.find(';', at), parameters.size());
        const std::string number = parameters.substr(at, end - at);
        if (number.empty() || number.size() > 3 ||
            !std::all_of(number.begin(), number.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        numbers.push_back(std::stoi(number));
        at = end + 1;
    }
    if (numbers == std::vector<int>{0}) {
        attr = 0x07;
        return true;
    }
    if ((numbers.size() != 3 && numbers.size() != 4) || numbers[0] != 0) {
        return false;
    }
    const int fg = numbers[1], bg = numbers[2];
    const bool bright = fg >= 90 && fg <= 97;
    if (!(bright || (fg >= 30 && fg <= 37)) || bg < 40 || bg > 47 ||
        (numbers.size() == 4 && numbers[3] != 5)) {
        return false;
    }
    // "0;97;44;5" gives 0x9F: blink 0x80, ANSI blue 4 turned into PC blue 1 as background 0x10,
    // and bright white 0x0F.
    attr =
        static_cast<uint8_t>(pc_colour(bg - 40) << 4 | (bright ? 8 : 0) |
                             pc_colour(fg - (bright ? 90 : 30)) | (numbers.size() == 4 ? 0x80 : 0));
    return true;
}

} // namespace

bool read_page_dump(const std::string &dump, PageCells &page, std::string &error) {
    std::vector<std::vector<Cell>> rows;
    std::vector<Cell> row;
    uint8_t attr = 0x07;
    size_t at = 0;
    while (at < dump.size()) {
        if (dump[at] == '\n') {
            rows.push_back(std::move(row));
            row.clear();
            attr = 0x07;
            ++at;
            continue;
        }
        if (dump[at] == '\x1b') {
            const size_t end = dump.find('m', at);
            // The tests go in this order so that substr runs only with "\x1b[" matched and an 'm'
            // found, where end - at - 2 cannot wrap below zero.
            if (dump.compare(at, 2, "\x1b[") != 0 || end == std::string::npos ||
                !sgr_attribute(dump.substr(at + 2, end - at - 2), attr)) {
                error = "row " + std::to_string(rows.size() + 1) +
                        ": an escape sequence that is not page_ansi's";
                return false;
            }
            at = end + 1;
            continue;
        }
        const Utf8Character ch = decode_utf8(dump.data() + at, dump.size() - at);
        const auto code = glyph_codes().find(ch.ch);
        // A carriage return is no glyph either, so a dump with CR LF line ends fails here.
        if (!ch.valid || code == glyph_codes().end()) {
            error = "row " + std::to_string(rows.size() + 1) + ", column " +
                    std::to_string(row.size() + 1) + ": no code page 437 glyph";
            return false;
        }
        row.push_back(static_cast<Cell>(attr << 8 | code->second));
        at += static_cast<size_t>(std::max(ch.length, 1));
    }
    // Only a last line without its line feed is still open here; a dump ending in one gains no
    // extra row.
    if (!row.empty()) {
        rows.push_back(std::move(row));
    }
    size_t columns = 0;
    for (const auto &r : rows) {
        columns = std::max(columns, r.size());
    }
    if (rows.empty() || columns == 0 || columns > 256 || rows.size() > 256) {
        error = "a page dump has 1 to 256 rows of 1 to 256 cells";
        return false;
    }
    // The page is first touched here, so a failed read leaves the caller's cells as they were.
    page.columns = static_cast<int>(columns);
    page.rows = static_cast<int>(rows.size());
    page.cells.clear();
    for (auto &r : rows) {
        r.resize(columns, SimulatedDisplay::kBlank);
        page.cells.insert(page.cells.end(), r.begin(), r.end());
    }
    return true;
}
