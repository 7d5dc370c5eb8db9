// The PC's video modes 0 to 7: the one table of their facts, and the layout
// of a page in video memory. The simulated display, the screen layer, the
// terminal front end and the tests all ask it, so a fact about a mode has
// one home.
#ifndef TEXTWIN_VIDEO_MODES_H
#define TEXTWIN_VIDEO_MODES_H

namespace textwin {

// A mode byte as set mode (service 00h) takes it and get mode (0Fh) reports
// it: the mode number in bits 0-6; bit 7 set means "keep video memory".
inline constexpr int kModeKeepMemory = 0x80;

// The mode number of a mode byte, without bit 7.
constexpr int video_mode_number(int mode_byte) {
    return mode_byte & 0x7F;
}

struct VideoMode {
    int columns;
    int rows;
    bool text;                    // a text mode; 4 to 6 are graphics modes
    bool monochrome;              // attributes drawn as the MDA draws them (mode 7)
    int cell_lines;               // scan lines of a character cell: 8, or 14 on the MDA
    int highest_page;             // the last page the screen layer selects; -1: none
    int cursor_start, cursor_end; // the cursor shape a mode set gives
};

// The modes by number.
inline constexpr VideoMode kVideoModes[8] = {
    {40, 25, true, false, 8, 7, 6, 7},   // 0: 40 x 25 text, colour burst off
    {40, 25, true, false, 8, 7, 6, 7},   // 1: 40 x 25 colour text
    {80, 25, true, false, 8, 3, 6, 7},   // 2: 80 x 25 text, colour burst off
    {80, 25, true, false, 8, 3, 6, 7},   // 3: 80 x 25 colour text
    {40, 25, false, false, 8, -1, 6, 7}, // 4: 320 x 200, 4 colours
    {40, 25, false, false, 8, -1, 6, 7}, // 5: 320 x 200, grey
    {80, 25, false, false, 8, -1, 6, 7}, // 6: 640 x 200, 2 colours
    {80, 25, true, true, 14, 1, 11, 12}, // 7: 80 x 25 monochrome text
};

// The mode numbered mode (a mode number: bit 7 is not stripped), or nullptr
// for a number outside 0 to 7.
constexpr const VideoMode *video_mode(int mode) {
    return mode >= 0 && mode < 8 ? &kVideoModes[mode] : nullptr;
}

// The cells of one page in video memory for a grid of columns x rows: the
// grid rounded up to a whole 256 bytes (128 cells), so 4096 bytes for
// 80 x 25 (2000 cells and a tail of 48) and 2048 for 40 x 25 (1000 and 24),
// as the PC lays its pages out.
constexpr int video_page_cells(int columns, int rows) {
    constexpr int kRounding = 128;
    return (columns * rows + kRounding - 1) / kRounding * kRounding;
}

// Whether the mode byte names a text mode (bit 7 ignored).
constexpr bool video_mode_is_text(int mode_byte) {
    const VideoMode *mode = video_mode(video_mode_number(mode_byte));
    return mode != nullptr && mode->text;
}

// Whether the mode byte names the monochrome mode (bit 7 ignored).
constexpr bool video_mode_is_monochrome(int mode_byte) {
    const VideoMode *mode = video_mode(video_mode_number(mode_byte));
    return mode != nullptr && mode->monochrome;
}

// The VGA's text displays. A text mode set takes the scan lines chosen
// for it (400 unless service 12h, BL 30h chose 350 or 200) and the ROM
// font that fills 25 rows of them; a font loaded later keeps the scan
// lines and changes the rows (400 lines: 8 x 14 gives 28 rows, 8 x 8 50;
// 350 lines: 8 x 8 gives 43). The rows are the display's state, not the
// mode's: the table above has the 25 of a mode set.
inline constexpr int kVgaScanLines = 400;

// The height of the font a text mode set loads for scan_lines.
constexpr int vga_font_height(int scan_lines) {
    return scan_lines >= 400 ? 16 : scan_lines >= 350 ? 14 : 8;
}

// The rows of scan_lines with a font of font_height (at least 1) lines.
constexpr int vga_text_rows(int scan_lines, int font_height) {
    return scan_lines / (font_height > 0 ? font_height : 1);
}

} // namespace textwin

#endif
