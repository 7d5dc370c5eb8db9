// The PC's video modes 0 to 7 as the video services and the screen layer
// see them: the text grid, the pages the screen layer selects, the cursor
// shape a mode set gives. The one table of these facts; everything else
// asks it.
#ifndef TEXTWIN_VIDEO_VIDEO_MODES_H
#define TEXTWIN_VIDEO_VIDEO_MODES_H

namespace textwin::detail {

struct VideoMode {
    int columns;
    int rows;
    int highest_page; // the last page the screen layer shows; -1: none
    int cursor_start, cursor_end;
};

// The mode numbered mode (bit 7, the no-clear flag of a mode set, not
// included), or nullptr for a number outside 0 to 7.
inline const VideoMode *video_mode(int mode) {
    static constexpr VideoMode kModes[8] = {
        {40, 25, 7, 6, 7},  // 0: 40 x 25 text, colour burst off
        {40, 25, 7, 6, 7},  // 1: 40 x 25 colour text
        {80, 25, 3, 6, 7},  // 2: 80 x 25 text, colour burst off
        {80, 25, 3, 6, 7},  // 3: 80 x 25 colour text
        {40, 25, -1, 6, 7}, // 4: 320 x 200, 4 colours
        {40, 25, -1, 6, 7}, // 5: 320 x 200, grey
        {80, 25, -1, 6, 7}, // 6: 640 x 200, 2 colours
        {80, 25, 1, 11, 12} // 7: 80 x 25 monochrome text, a 14-line cell
    };
    return mode >= 0 && mode < 8 ? &kModes[mode] : nullptr;
}

} // namespace textwin::detail

#endif
