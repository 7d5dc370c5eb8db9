// How a side-by-side benchmark drives a program of its own over two pipes
// (side_by_side_program.h): the numbers both ends write, and the page the
// program's display shows, which it sends in its first run at each
// checkpoint and at the end, for the benchmark to check its terminal by.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_PROTOCOL_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_PROTOCOL_H

#include <cstdint>

// The protocol, as the program sees it: commands (int32) come on
// kCommandFd, answers (int64) go to kAnswerFd.
inline constexpr int kCommandFd = 3, kAnswerFd = 4;
inline constexpr int32_t kQuitCommand = -1;      // end the program
inline constexpr int32_t kGoOnCommand = -2;      // after a checkpoint
inline constexpr int64_t kReadyAnswer = -1;      // set up and drawn
inline constexpr int64_t kCheckpointAnswer = -2; // drawn, the page follows; then
                                                 // waiting for kGoOnCommand
inline constexpr int64_t kPageAnswer = -3;       // the page at the end follows

// The page as sent: this header, then columns x rows cells (uint16 each).
struct SentPage {
    int32_t columns, rows, mode;
    int32_t cursor_col, cursor_row, cursor_start, cursor_end;
    int32_t blink;
    uint32_t colours[16];
};

#endif
