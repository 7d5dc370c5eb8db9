/*
 * Runs the demo in-process and can give it an allocator that runs dry. SetUp resets the library's
 * global page and insert mode and TearDown does so again, so that one test's values do not reach
 * the next. The allocator hooks are plain functions, so their counter and block set are globals
 * that the ShortMemory constructor resets; only one such object can be in use at a time.
 */
#include "demo_fixture.h"

#include <cstdlib>
#include <set>

#include "demo/common.h"
#include "demo/demo.h"
#include <textwin/screen.h>
#include <textwin/window.h>

using namespace textwin;

const std::map<int, char> DemoTest::kAttrLegend = {
    {0x07, ' '}, {0x02, 'f'}, {0x0E, 'e'}, {0x78, 'g'}, {0x0A, 'a'},
};

void DemoTest::SetUp() {
    display.install();
    scr_page = 0;
    insert_mode = 0;
}

void DemoTest::TearDown() {
    int10_set_provider(nullptr, nullptr);
    scr_page = 0;
    insert_mode = 0;
}

int DemoTest::run(ScriptedConsole &script) {
    try {
        return demo_run(script);
    } catch (const OutOfKeys &) {
        ADD_FAILURE() << "the demo waited for a key after the end of its script";
        return -1;
    }
}

uint16_t DemoTest::cursor_word() const {
    return static_cast<uint16_t>(display.cursor_row(scr_page) << 8 | display.cursor_col(scr_page));
}

namespace {

int allocations = 0;
int first_failing = 0;
std::set<void *> handed_out;

void *allocate(size_t count, size_t size) {
    // With first_failing at 5, calls 1 to 4 get memory and the fifth and later ones get null.
    if (++allocations >= first_failing) {
        return nullptr;
    }
    void *block = std::calloc(count, size);
    handed_out.insert(block);
    return block;
}

void release(void *block) {
    handed_out.erase(block);
    std::free(block);
}

} // namespace

ShortMemory::ShortMemory(int failing_call) {
    allocations = 0;
    first_failing = failing_call;
    handed_out.clear();
    win_set_allocator(allocate, release);
}

ShortMemory::~ShortMemory() {
    win_set_allocator(nullptr, nullptr);
    for (void *block : handed_out) {
        std::free(block);
    }
    handed_out.clear();
}

int ShortMemory::live_blocks() {
    return static_cast<int>(handed_out.size());
}
