#include "side_by_side_report.h"

#include <clocale>
#include <cstdio>
#include <limits>
#include <vector>

std::string screen_difference(const ShownScreen &textwin, const ShownScreen &ncurses,
                              bool with_cursor) {
    for (size_t i = 0; i < textwin.cells.size() && i < ncurses.cells.size(); ++i) {
        if (!(textwin.cells[i] == ncurses.cells[i])) {
            const auto describe = [](const ShownCell &cell) {
                return "U+" + std::to_string(static_cast<unsigned>(cell.ch)) + " in " +
                       std::to_string(cell.foreground.index) + " on " +
                       std::to_string(cell.background.index) + (cell.bold ? " bold" : "") +
                       (cell.reverse ? " reverse" : "");
            };
            const auto columns = static_cast<size_t>(textwin.columns);
            return "the screens differ at column " + std::to_string(i % columns) + ", row " +
                   std::to_string(i / columns) + ": textwin " + describe(textwin.cells[i]) +
                   ", ncurses " + describe(ncurses.cells[i]);
        }
    }
    if (textwin.cells.size() != ncurses.cells.size() || textwin.cells.empty()) {
        return "the screens differ in size";
    }
    if (with_cursor &&
        (textwin.cursor_col != ncurses.cursor_col || textwin.cursor_row != ncurses.cursor_row ||
         textwin.cursor_visible != ncurses.cursor_visible)) {
        return "the cursors differ";
    }
    return {};
}

void report_side_by_side(benchmark::State &state, double operations, double textwin_seconds,
                         double ncurses_seconds, size_t textwin_bytes, size_t ncurses_bytes) {
    const auto textwin_sent = static_cast<double>(textwin_bytes);
    const auto ncurses_sent = static_cast<double>(ncurses_bytes);
    state.counters["textwin_us"] = textwin_seconds * 1e6 / operations;
    state.counters["ncurses_us"] = ncurses_seconds * 1e6 / operations;
    state.counters["time_ratio"] = textwin_seconds / ncurses_seconds;
    state.counters["textwin_bytes"] = textwin_sent / operations;
    state.counters["ncurses_bytes"] = ncurses_sent / operations;
    // Neither sending anything is equal work; textwin sending something
    // where ncurses sends nothing has no finite ratio.
    state.counters["bytes_ratio"] = ncurses_sent > 0    ? textwin_sent / ncurses_sent
                                    : textwin_sent == 0 ? 1.0
                                                        : std::numeric_limits<double>::infinity();
}

namespace {

// The console output as usual, then the side-by-side figures as a table.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions, the medians stand for the runs.
            const bool shown = run.run_type == Run::RT_Iteration ? run.repetitions <= 1
                                                                 : run.aggregate_name == "median";
            if (shown && !run.error_occurred && run.counters.count("time_ratio") != 0) {
                rows_.push_back(run);
            }
        }
    }
    void print_table() const {
        std::printf("\n| work | textwin µs/op | ncurses µs/op | time ratio | textwin bytes/op |"
                    " ncurses bytes/op | bytes ratio |\n|---|---|---|---|---|---|---|\n");
        for (const Run &run : rows_) {
            const auto value = [&](const char *name) { return run.counters.at(name).value; };
            std::printf("| %s | %.2f | %.2f | %.2f | %.1f | %.1f | %.2f |\n",
                        run.benchmark_name().c_str(), value("textwin_us"), value("ncurses_us"),
                        value("time_ratio"), value("textwin_bytes"), value("ncurses_bytes"),
                        value("bytes_ratio"));
        }
    }

  private:
    std::vector<Run> rows_;
};

} // namespace

int side_by_side_main(int argc, char **argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_table();
    benchmark::Shutdown();
    return 0;
}
