// Fuzz target: random sessions of window operations, decoded from the input
// by the generator the invariant test uses, must keep every invariant it
// checks; AddressSanitizer and UndefinedBehaviorSanitizer watch the rest.
// The same input then drives a round of misuse: every call given a NULL
// window, string, format or border must make no video call and return its
// "nothing done" value; frames of any geometry (below 1 x 1, off the
// screen, far out in the 16-bit range, past WIN_MAX_FRAME_CELLS) must open
// or be refused as the contract says and, closed in the reverse order,
// leave video memory as they found it when they lie on the grid.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/null_calls.h"
#include "window_session.h"
#include <textwin/simulated_display.h>
#include <textwin/window.h>

using textwin::test::null_text_calls;
using textwin::test::null_window_calls;
using textwin::test::NullCall;

namespace {

[[noreturn]] void fail(const char *what, long detail) {
    std::fprintf(stderr, "window_fuzz: %s (%ld)\n", what, detail);
    std::abort();
}

// The input, read a byte at a time; zeros once it runs out.
class Bytes {
  public:
    Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool done() const { return next_ >= size_; }
    uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }
    int16_t word() { return static_cast<int16_t>(byte() << 8 | byte()); }

  private:
    const uint8_t *data_;
    size_t size_;
    size_t next_ = 0;
};

// The video services on a display of our own, counted.
struct Counted {
    textwin::SimulatedDisplay display{3, 24, 12};
    long calls = 0;
    static void provide(VideoRegisters *regs, void *context) {
        auto *self = static_cast<Counted *>(context);
        ++self->calls;
        self->display.service(*regs);
    }
};

// The blocks the window layer holds.
long allocations = 0;
long held = 0;
void *counting_alloc(size_t count, size_t size) {
    ++allocations;
    void *block = std::calloc(count, size);
    held += block != nullptr;
    return block;
}
void counting_free(void *block) {
    held -= block != nullptr;
    std::free(block);
}

// A size or a place: the edges that matter, or any 16-bit value.
int16_t pick(Bytes &in, const std::vector<int16_t> &edges) {
    const uint8_t choice = in.byte();
    return choice < edges.size() ? edges[choice] : in.word();
}

// Opened frames whose save-under is this small are worked in and closed;
// larger ones that the bound lets through are left to the unit tests,
// which open one at the bound: a fuzz run would spend its time on them.
constexpr size_t kWorkedCells = 4096;

struct Opened {
    Window *w;
    long off_grid_before;     // off-grid frames opened before it
    std::vector<Cell> memory; // video memory before it opened
};

// A frame off the grid reaches video memory beyond it, where a horizontal
// edge runs on linearly while the services wrap the columns at 256: only
// its frame rectangle comes back, which the session checks. Memory is
// compared only at the close of a window above which no such frame has
// opened.
bool on_grid(int left, int top, int width, int height) {
    return left >= 0 && top >= 0 && left + width + 1 < 24 && top + height + 1 < 12;
}

void misuse(const uint8_t *data, size_t size) {
    Bytes in(data, size);
    Counted counted;
    int10_set_provider(&Counted::provide, &counted);
    scr_page = 0;
    win_set_allocator(counting_alloc, counting_free);
    allocations = held = 0;
    std::vector<Opened> open;
    long off_grid = 0;
    const auto memory = [&] {
        const auto cells = counted.display.memory();
        return std::vector<Cell>(cells.begin(), cells.end());
    };
    const auto expect_nothing_done = [&](long result, long expected, const char *what) {
        if (result != expected) {
            fail(what, result);
        }
        if (counted.calls != 0) {
            fail("a call given NULL made video calls", counted.calls);
        }
    };
    for (int step = 0; step < 64 && !in.done(); ++step) {
        const uint8_t op = in.byte();
        const bool stacked = (op & 0x80) != 0;
        counted.calls = 0;
        std::strcpy(win_format_buffer, "kept");
        const std::vector<Cell> before = memory();
        switch (op % 5) {
        case 0: {
            const auto calls = null_window_calls();
            const NullCall &call = calls[in.byte() % calls.size()];
            const int16_t a = in.word();
            const int16_t b = in.word();
            expect_nothing_done(call.call(nullptr, a, b), call.expected,
                                "a call given a NULL window returned a value");
            break;
        }
        case 1:
            if (!open.empty()) {
                const auto calls = null_text_calls();
                const NullCall &call = calls[in.byte() % calls.size()];
                Window *w = open.back().w;
                const Window record = *w;
                const int16_t a = in.word();
                const int16_t b = in.word();
                expect_nothing_done(call.call(w, a, b), call.expected,
                                    "a call given a NULL string returned a value");
                if (std::memcmp(&record, w, sizeof record) != 0) {
                    fail("a call given a NULL string changed the window", 0);
                }
            }
            break;
        case 2: {
            win_set_stacking(stacked);
            const long taken = allocations;
            Window *w = win_open(nullptr, in.word(), in.word(), in.word(), in.word(), 0x1E);
            win_set_stacking(0);
            expect_nothing_done(w != nullptr, 0, "win_open without a border opened");
            if (allocations != taken) {
                fail("win_open without a border asked for memory", allocations - taken);
            }
            break;
        }
        case 3: {
            static const std::vector<int16_t> sizes = {-300, -3, -2,  -1,   0,     1,     2,
                                                       3,    30, 300, 2046, 32767, -32768};
            static const std::vector<int16_t> places = {0, 5, -1, -5, 22, 30, 200, 32767, -32768};
            const int16_t width = pick(in, sizes);
            const int16_t height = pick(in, sizes);
            const int16_t left = pick(in, places);
            const int16_t top = pick(in, places);
            const size_t cells = static_cast<size_t>(width + 2 > 0 ? width + 2 : 0) *
                                 static_cast<size_t>(height + 2 > 0 ? height + 2 : 0);
            if (cells > WIN_MAX_FRAME_CELLS) {
                const long taken = allocations;
                static const BorderSet border = {0x1F2B, 0x2E2A, 0x3D23, 0x4C25, 0x5B7C, 0x6A2D};
                win_set_stacking(stacked);
                Window *w = win_open(&border, left, top, width, height, 0x1E);
                win_set_stacking(0);
                expect_nothing_done(w != nullptr, 0, "a frame past the bound opened");
                if (allocations != taken) {
                    fail("a frame past the bound asked for memory", allocations - taken);
                }
            } else if (cells <= kWorkedCells && open.size() < 4) {
                static const BorderSet border = {0x1F2B, 0x2E2A, 0x3D23, 0x4C25, 0x5B7C, 0x6A2D};
                win_set_stacking(stacked);
                Window *w = win_open(&border, left, top, width, height, 0x2F);
                win_set_stacking(0);
                if (w == nullptr) {
                    fail("win_open failed with memory to spare", static_cast<long>(cells));
                }
                win_puts(w, "\ttext\r\n\x7f\bmore text\n\n\n");
                win_goto(w, in.word(), in.word());
                win_puts_utf8(w, "\u263a\u2592 text");
                win_insert_char(w, '\n');
                win_delete_line(w);
                open.push_back({w, off_grid, before});
                off_grid += !on_grid(left, top, width, height);
            }
            break;
        }
        default:
            if (!open.empty()) {
                win_close(open.back().w);
                if (open.back().off_grid_before == off_grid && memory() != open.back().memory) {
                    fail("closing a window did not give back video memory", 0);
                }
                open.pop_back();
            }
            break;
        }
    }
    while (!open.empty()) {
        win_close(open.back().w);
        if (open.back().off_grid_before == off_grid && memory() != open.back().memory) {
            fail("closing a window did not give back video memory", 0);
        }
        open.pop_back();
    }
    if (held != 0) {
        fail("blocks were kept after every window closed", held);
    }
    win_set_allocator(nullptr, nullptr);
    int10_set_provider(nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const SessionResult result = run_window_session({data, size});
    if (!result.failure.empty()) {
        std::fprintf(stderr, "window_fuzz: %s\n", result.failure.c_str());
        std::abort();
    }
    misuse(data, size);
    return 0;
}
