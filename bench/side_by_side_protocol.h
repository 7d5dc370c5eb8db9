// How a side-by-side benchmark drives a program of its own over two pipes
// (side_by_side_program.h): the numbers both ends write.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_PROTOCOL_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_PROTOCOL_H

#include <cstdint>

// The protocol, as the program sees it: commands (int32) come on
// kCommandFd, answers (int64) go to kAnswerFd.
inline constexpr int kCommandFd = 3, kAnswerFd = 4;
inline constexpr int32_t kQuitCommand = -1;      // end the program
inline constexpr int32_t kGoOnCommand = -2;      // after a checkpoint
inline constexpr int64_t kReadyAnswer = -1;      // set up and drawn
inline constexpr int64_t kCheckpointAnswer = -2; // drawn; waiting for kGoOnCommand

#endif
