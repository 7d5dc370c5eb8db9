/*
 * Logs video BIOS calls as text and raw registers, then lets the simulated display carry them out.
 * Installing registers a static function with the object as its context, which is how a plain
 * callback finds its log. Text and registers pile up side by side, one entry each per call, until
 * the log is taken.
 */
#include "recording_provider.h"

#include <cstdio>

using namespace textwin;

namespace {

unsigned high(uint16_t word) {
    return word >> 8;
}
unsigned low(uint16_t word) {
    return word & 0xFFu;
}

// Patterns use the arguments from the left, and the zeros left over are ignored. Text beyond 95
// characters is cut off.
std::string format(const char *pattern, unsigned a = 0, unsigned b = 0, unsigned c = 0,
                   unsigned d = 0, unsigned e = 0, unsigned f = 0) {
    char line[96];
    std::snprintf(line, sizeof line, pattern, a, b, c, d, e, f);
    return line;
}

} // namespace

// The service is the high byte of AX. Positions are printed column first although the row is the
// high byte: DX 0x0203 gives "3,2".
std::string describe_call(const VideoRegisters &r) {
    switch (high(r.ax)) {
    case INT10_SET_MODE:
        return format("set_mode %u", low(r.ax));
    case INT10_SET_CURSOR_TYPE:
        return format("cursor_type %u,%u", high(r.cx), low(r.cx));
    case INT10_SET_CURSOR_POS:
        return format("set_cursor p%u %u,%u", high(r.bx), low(r.dx), high(r.dx));
    case INT10_GET_CURSOR_POS:
        return format("get_cursor p%u", high(r.bx));
    case INT10_READ_LIGHT_PEN:
        return "light_pen";
    case INT10_SELECT_PAGE:
        return format("select_page %u", low(r.ax));
    case INT10_SCROLL_UP:
    case INT10_SCROLL_DOWN:
        return format(high(r.ax) == INT10_SCROLL_UP ? "scroll_up %u,%u-%u,%u n%u a%02x"
                                                    : "scroll_down %u,%u-%u,%u n%u a%02x",
                      low(r.cx), high(r.cx), low(r.dx), high(r.dx), low(r.ax), high(r.bx));
    case INT10_READ_CELL:
        return format("read_cell p%u", high(r.bx));
    case INT10_WRITE_CELL:
    case INT10_WRITE_CHAR:
        return format(high(r.ax) == INT10_WRITE_CELL ? "write_cell p%u %02x%02x x%u"
                                                     : "write_char p%u %02x%02x x%u",
                      high(r.bx), low(r.bx), low(r.ax), r.cx);
    case INT10_SET_PALETTE:
        return format("palette %u %u", high(r.bx), low(r.bx));
    case INT10_WRITE_PIXEL:
        return format("write_pixel c%u %u,%u", low(r.ax), r.cx, r.dx);
    case INT10_READ_PIXEL:
        return format("read_pixel %u,%u", r.cx, r.dx);
    case INT10_GET_MODE:
        return "get_mode";
    default:
        return format("service %02x", high(r.ax));
    }
}

// The registered context is this object, so it must not stay registered once the object is gone.
RecordingProvider::~RecordingProvider() {
    if (installed_) {
        int10_set_provider(nullptr, nullptr);
    }
}

void RecordingProvider::install() {
    int10_set_provider(provide, this);
    installed_ = true;
}

std::vector<std::string> RecordingProvider::take() {
    // Both lists restart together; moving the log out leaves it empty for the next call.
    calls_.clear();
    return std::move(log_);
}

void RecordingProvider::provide(VideoRegisters *regs, void *context) {
    auto *self = static_cast<RecordingProvider *>(context);
    // Recorded before the display runs, since a service may write its results into the same
    // registers.
    self->calls_.push_back(*regs);
    self->log_.push_back(describe_call(*regs));
    self->display_.service(*regs);
}
