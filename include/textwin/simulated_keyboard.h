// An in-memory PC keyboard that performs the keyboard services (INT 16h)
// the way the keyboard BIOS does, for tests and programs without a
// terminal: a buffer of 15 keystroke words, filled by type() or by the
// program's own store service (05h), and the shift flags.
//
// Where it differs from the PC: nobody types on it, so the read services
// (00h, 10h) with the buffer empty return 0 at once instead of waiting; the
// shift flags are what set_shift_flags last gave.
#ifndef TEXTWIN_SIMULATED_KEYBOARD_H
#define TEXTWIN_SIMULATED_KEYBOARD_H

#include <cstdint>
#include <optional>

#include <textwin/int16.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

// What the services of the first keyboards (00h, 01h) make of a keystroke
// word: the word, with a character E0h read as 00h; nullopt for a key those
// keyboards lacked (scan code above 84h), which they drop.
std::optional<uint16_t> classic_keystroke(uint16_t keystroke);

// The shift flags (12h's AX: 02h's flags in the low byte, the keys held in
// the high byte) of the keys a keystroke word was typed with on the US
// layout: Shift for the shifted characters and keys, Ctrl for the control
// codes and the Ctrl keys, Alt for the Alt keys; the left one of each pair.
uint16_t keystroke_shift_flags(uint16_t keystroke);

class SimulatedKeyboard {
  public:
    static constexpr int kBufferWords = INT16_BUFFER_WORDS;

    // An empty buffer, no shift flags.
    SimulatedKeyboard() = default;
    ~SimulatedKeyboard();
    SimulatedKeyboard(const SimulatedKeyboard &) = delete;
    SimulatedKeyboard &operator=(const SimulatedKeyboard &) = delete;

    // Makes this keyboard the provider of the keyboard services. A keyboard
    // that is destroyed while installed gives the default one back.
    void install();
    // The provider install() installs: the service on the keyboard context
    // points to.
    static void provide(KeyboardRegisters *regs, void *context);
    // Performs one service on regs, AH the service number. An unknown
    // service changes nothing.
    void service(KeyboardRegisters &regs);

    // Adds a keystroke word at the end of the buffer, as 05h does; false
    // when the buffer is full.
    bool type(uint16_t keystroke);
    // The shift flags from now on: 02h's in the low byte, 12h's keys held
    // in the high byte.
    void set_shift_flags(uint16_t flags) { shift_flags_ = flags; }
    uint16_t shift_flags() const { return shift_flags_; }
    // The keystrokes in the buffer.
    int waiting() const { return count_; }

  private:
    // The first word (after the first keyboards' rule when classic), or
    // nullopt for an empty buffer; take removes it.
    std::optional<uint16_t> first(bool classic, bool take);

    uint16_t buffer_[kBufferWords] = {};
    int head_ = 0;
    int count_ = 0;
    uint16_t shift_flags_ = 0;
};

// The keyboard the keyboard services act on until a provider is installed.
SimulatedKeyboard &default_simulated_keyboard();

// A front end's queue of keystrokes as the keyboard services see it: the
// queue its console's own reads take from, so that a word read through
// either is gone from the other.
class KeystrokeQueue {
  public:
    virtual ~KeystrokeQueue() = default;
    // Waits for the next keystroke and takes it.
    virtual uint16_t read_keystroke() = 0;
    // True when a keystroke waits, after looking at what has arrived.
    virtual bool key_ready() = 0;
    // The next keystroke without taking it; false when none waits.
    virtual bool peek_keystroke(uint16_t &keystroke) const = 0;
    // Stores a keystroke at the end; false when 15 wait already.
    virtual bool store_keystroke(uint16_t keystroke) = 0;
    // The shift flags now, as 12h's AX.
    virtual uint16_t shift_flags() const = 0;
};

// A KeyboardProvider whose context is a KeystrokeQueue: 00h and 10h wait
// as its reads do; 01h and 11h look without taking; 02h and 12h give its
// shift flags; 05h stores at the end. The first keyboards' services (00h,
// 01h) drop the keys those keyboards lacked on the way, as the BIOS does.
void provide_keystroke_queue(KeyboardRegisters *regs, void *context);

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
