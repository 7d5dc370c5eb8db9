/*
 * Checks that the sides draw the same screens, then times them and prints the result. side_by_side
 * first runs iteration 0 on each side, collecting a screen per checkpoint plus the final one, and
 * compares each peer with sides[0], which is textwin. A difference skips the benchmark; otherwise
 * the timed loop runs the sides in turn and stores times, bytes and ratios as counters.
 * TableReporter picks those counters up by name, so the names written and read must stay the same.
 * side_by_side_main ties this together and turns a failed run into exit code 1.
 */
#include "side_by_side_report.h"

#include <signal.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The peers, in the order of the table's columns.
constexpr const char *kPeers[] = {"ncurses", "termbox", "tickit"};

std::string describe(const ShownCell &cell) {
    const auto colour = [](const ShownColour &c) {
        return c.is_default ? std::string("default") : std::to_string(c.index);
    };
    return "U+" + std::to_string(static_cast<unsigned>(cell.ch)) + " in " +
           colour(cell.foreground) + " on " + colour(cell.background) + (cell.bold ? " bold" : "") +
           (cell.reverse ? " reverse" : "");
}

} // namespace

std::string screen_difference(const ShownScreen &textwin, const ShownScreen &peer,
                              const std::string &peer_name, bool with_cursor) {
    // Two empty screens count as different too, so a terminal with no cells cannot pass as equal.
    if (textwin.cells.size() != peer.cells.size() || textwin.cells.empty()) {
        return "the screens of textwin and " + peer_name + " differ in size";
    }
    for (size_t i = 0; i < textwin.cells.size(); ++i) {
        if (!(textwin.cells[i] == peer.cells[i])) {
            const auto columns = static_cast<size_t>(textwin.columns);
            // Cells lie row after row: with 80 columns, index 165 is column 5 of row 2, both
            // counted from 0.
            return "the screens differ at column " + std::to_string(i % columns) + ", row " +
                   std::to_string(i / columns) + ": textwin " + describe(textwin.cells[i]) + ", " +
                   peer_name + " " + describe(peer.cells[i]);
        }
    }
    if (with_cursor &&
        (textwin.cursor_col != peer.cursor_col || textwin.cursor_row != peer.cursor_row ||
         textwin.cursor_visible != peer.cursor_visible)) {
        const auto cursor = [](const ShownScreen &shown) {
            return shown.cursor_visible ? "at column " + std::to_string(shown.cursor_col) +
                                              ", row " + std::to_string(shown.cursor_row)
                                        : std::string("hidden");
        };
        return "the cursors differ: textwin's " + cursor(textwin) + ", " + peer_name + "'s " +
               cursor(peer);
    }
    return {};
}

void side_by_side(benchmark::State &state, std::vector<Side> &sides, int operations_per_iteration,
                  bool with_cursor) {
    // The first run, untimed: what each terminal shows at each checkpoint
    // and at the end.
    std::vector<std::vector<ShownScreen>> seen(sides.size());
    std::string difference;
    for (size_t i = 0; i < sides.size() && difference.empty(); ++i) {
        Side &side = sides[i];
        if (side.run(0, [&] { seen[i].push_back(side.shown()); }) < 0) {
            difference = side.name + " did not run";
        }
        // The end state goes in after the checkpoints, so work with one checkpoint leaves two
        // screens, the last being the end.
        seen[i].push_back(side.shown());
    }
    // A side with a check of its own is held to that first, so its mismatch is reported as such
    // and not as a difference from a peer.
    for (size_t i = 0; i < sides.size() && difference.empty(); ++i) {
        for (size_t at = 0; sides[i].check_own && at < seen[i].size() && difference.empty(); ++at) {
            difference = sides[i].check_own(at, seen[i][at]);
        }
    }
    for (size_t i = 1; i < sides.size() && difference.empty(); ++i) {
        // An unequal count sets difference, which keeps the loop below from indexing past the
        // shorter list.
        if (seen[i].size() != seen[0].size()) {
            difference = sides[i].name + " stopped at other checkpoints than textwin";
        }
        for (size_t at = 0; at < seen[0].size() && difference.empty(); ++at) {
            // Midway screens are compared without the cursor; it counts at the end, and then if
            // with_cursor asks for it.
            const bool last = at + 1 == seen[0].size();
            difference =
                screen_difference(seen[0][at], seen[i][at], sides[i].name, with_cursor && last);
            if (!difference.empty() && !last) {
                difference = "at checkpoint " + std::to_string(at + 1) + ", " + difference;
            }
        }
    }
    // Watching ends before the byte counts are taken and timing starts, and also when the check
    // failed.
    for (Side &side : sides) {
        side.stop_watching();
    }
    if (!difference.empty()) {
        state.SkipWithError(difference.c_str());
        return;
    }
    // Bytes counted up to here include the untimed run; they are subtracted from the totals below.
    std::vector<size_t> bytes_before;
    for (Side &side : sides) {
        bytes_before.push_back(side.bytes());
    }
    std::vector<double> total(sides.size(), 0.0);
    // Iteration 0 was the checking run. Work that depends on parity, such as BM_EveryCellChanged,
    // goes on from the screen that run left: iteration 1 draws the text again.
    int iteration = 1;
    const std::function<void()> no_checkpoint;
    for (auto _ : state) {
        for (size_t i = 0; i < sides.size(); ++i) {
            const double took = sides[i].run(iteration, no_checkpoint);
            if (took < 0) {
                state.SkipWithError((sides[i].name + " did not run").c_str());
                return;
            }
            total[i] += took;
            // The benchmarks use manual time, so sides[0] alone sets the reported time and steers
            // how many iterations run.
            if (i == 0) {
                state.SetIterationTime(took);
            }
        }
        ++iteration;
    }
    // For typing, 3 iterations of 1000 characters make 3000 operations, so 0.006 s in total gives
    // 2 µs each.
    const double operations = static_cast<double>(state.iterations()) * operations_per_iteration;
    std::vector<double> sent;
    for (size_t i = 0; i < sides.size(); ++i) {
        sent.push_back(static_cast<double>(sides[i].bytes() - bytes_before[i]));
        state.counters[sides[i].name + "_us"] = total[i] * 1e6 / operations;
        state.counters[sides[i].name + "_bytes"] = sent[i] / operations;
    }
    for (size_t i = 1; i < sides.size(); ++i) {
        // Below 1, textwin took less time than the peer.
        state.counters["time_ratio_" + sides[i].name] = total[0] / total[i];
        // Neither sending anything is equal work; textwin sending something
        // where the peer sends nothing has no finite ratio.
        state.counters["bytes_ratio_" + sides[i].name] =
            sent[i] > 0    ? sent[0] / sent[i]
            : sent[0] == 0 ? 1.0
                           : std::numeric_limits<double>::infinity();
    }
}

namespace {

// The console output as usual, then the side-by-side figures as a table.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // Failures are recorded before the filter below, since a failed run does not become a
            // row.
            failed_ = failed_ || run.error_occurred;
            // With repetitions, the medians stand for the runs.
            const bool shown = run.run_type == Run::RT_Iteration ? run.repetitions <= 1
                                                                 : run.aggregate_name == "median";
            // The textwin_us counter marks the runs that side_by_side has timed to the end.
            if (shown && !run.error_occurred && run.counters.count("textwin_us") != 0) {
                rows_.push_back(run);
            }
        }
    }
    void print_table() const {
        if (rows_.empty()) {
            return;
        }
        // The columns follow the first row, in the order of kPeers, so a peer missing there gets
        // none.
        std::vector<const char *> peers;
        for (const char *peer : kPeers) {
            if (rows_.front().counters.count(std::string("time_ratio_") + peer) != 0) {
                peers.push_back(peer);
            }
        }
        std::printf("\n| work | textwin µs/op | textwin bytes/op |");
        for (const char *peer : peers) {
            std::printf(" %s µs/op | time ratio | %s bytes/op | bytes ratio |", peer, peer);
        }
        std::printf("\n|---|---|---|");
        for (size_t i = 0; i < peers.size(); ++i) {
            std::printf("---|---|---|---|");
        }
        std::printf("\n");
        for (const Run &run : rows_) {
            const auto value = [&](const std::string &name) {
                const auto found = run.counters.find(name);
                // A row without one of the counters prints nan, which keeps its columns in place.
                return found != run.counters.end() ? found->second.value
                                                   : std::numeric_limits<double>::quiet_NaN();
            };
            std::printf("| %s | %.2f | %.1f |", run.benchmark_name().c_str(), value("textwin_us"),
                        value("textwin_bytes"));
            for (const std::string peer : peers) {
                std::printf(" %.2f | %.2f | %.1f | %.2f |", value(peer + "_us"),
                            value("time_ratio_" + peer), value(peer + "_bytes"),
                            value("bytes_ratio_" + peer));
            }
            std::printf("\n");
        }
    }

    // A benchmark stopped with an error (the screens differed, a program
    // did not run).
    bool failed() const { return failed_; }

  private:
    std::vector<Run> rows_;
    bool failed_ = false;
};

} // namespace

int side_by_side_main(int argc, char **argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    // The peers' terminals are of this type (termbox reads it from TERM).
    setenv("TERM", "xterm-256color", 1);
    // A side program that ends early must fail its benchmark, not end this one.
    signal(SIGPIPE, SIG_IGN);
    // Initialize takes the flags it knows out of argv, so whatever remains is unrecognized and
    // ends the program before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table();
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
