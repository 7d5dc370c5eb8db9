// The sides of the side-by-side benchmarks: textwin's program behind its
// terminal, and the three peers (ncursesw with panels, termbox, tickit),
// each on a drained terminal of its own, doing the same work.
#ifndef TEXTWIN_BENCH_SIDE_BY_SIDE_SIDES_H
#define TEXTWIN_BENCH_SIDE_BY_SIDE_SIDES_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drained_pty.h"
#include "ncurses_side.h"
#include "side_by_side_program.h"
#include "side_by_side_report.h"
#include "side_by_side_work.h"
#include "termbox_side.h"
#include "tickit_side.h"

inline constexpr const char *kTerm = "xterm-256color";

inline uint8_t background_attr(int, int) {
    return kBackgroundAttr;
}

// The three peers, each on its own terminal.
struct Peers {
    DrainedPty ncurses_pty{true}, termbox_pty{true}, tickit_pty{true};
    NcursesSide ncurses{ncurses_pty.slave(), kTerm};
    TermboxSide termbox{termbox_pty.slave()};
    TickitSide tickit{tickit_pty.slave(), kTerm};
    bool ok() const { return ncurses.ok() && termbox.ok() && tickit.ok(); }
};

inline Side textwin_side(SideProgram &program) {
    DrainedPty &pty = program.pty();
    return {"textwin",
            [&program](int iteration, const std::function<void()> &checkpoint) {
                return program.run(iteration, checkpoint);
            },
            [&pty] { return pty.shown(); },
            [&pty] { return pty.bytes_so_far(); },
            [&pty] { pty.stop_keeping_screen(); },
            [&program](size_t at, const ShownScreen &shown) {
                return program.terminal_mismatch(at, shown);
            }};
}

// A peer's side: the screen full of text, then set_up(peer), whose result
// work(peer, result, iteration, checkpoint) gets in every iteration.
template <typename Peer, typename SetUp, typename Work>
Side peer_side(const char *name, Peer &peer, DrainedPty &pty, SetUp set_up, Work work) {
    peer.select();
    peer.fill_background(background_char, background_attr);
    auto kept = std::make_shared<decltype(set_up(peer))>(set_up(peer));
    peer.update();
    return {name,
            [&peer, kept, work](int iteration, const std::function<void()> &checkpoint) {
                peer.select();
                return seconds([&] { work(peer, *kept, iteration, checkpoint); });
            },
            [&pty] { return pty.shown(); }, [&pty] { return pty.bytes_so_far(); },
            [&pty] { pty.stop_keeping_screen(); }};
}

// Runs textwin_side's work named textwin_work beside the peers doing
// set_up and work (as in peer_side), ops operations an iteration, every side
// on the CPU the benchmark runs on.
template <typename SetUp, typename Work>
void compare(benchmark::State &state, const char *textwin_work, int ops, bool with_cursor,
             SetUp set_up, Work work) {
    SideProgram program(TEXTWIN_SIDE_PROGRAM, textwin_work);
    Peers peers;
    if (!program.ok() || !peers.ok()) {
        state.SkipWithError("a program could not use its pseudo-terminal as xterm-256color");
        return;
    }
    std::vector<Side> sides = {
        textwin_side(program),
        peer_side("ncurses", peers.ncurses, peers.ncurses_pty, set_up, work),
        peer_side("termbox", peers.termbox, peers.termbox_pty, set_up, work),
        peer_side("tickit", peers.tickit, peers.tickit_pty, set_up, work),
    };
    const SameCpu same_cpu(program);
    if (!same_cpu.ok()) {
        state.SkipWithError("the sides cannot be kept on one CPU");
        return;
    }
    side_by_side(state, sides, ops, with_cursor);
}

#endif
