// Where a video service goes: the installed provider and its context, the
// default simulated display that serves until one is installed, and the
// inline fast path to a simulated display. Inline, so that a cell access of
// the screen layer (a cursor placement and a read or write) reaches the
// simulated display without a function call, while a provider of any other
// kind sees exactly the calls the int10_ operations make.
#ifndef TEXTWIN_VIDEO_PROVIDER_BINDING_H
#define TEXTWIN_VIDEO_PROVIDER_BINDING_H

#include <textwin/int10.h>
#include <textwin/simulated_display.h>

namespace textwin::detail {

// The provider int10_set_provider installed, and its context; nullptr: the
// default display.
inline VideoProvider installed_provider = nullptr;
inline void *installed_context = nullptr;

// The display the services act on while no provider is installed, made at
// its first use.
[[gnu::always_inline]] inline SimulatedDisplay &default_display() {
    static SimulatedDisplay display;
    return display;
}

// The simulated display the services reach inline: the default one while no
// provider is installed, or one installed with its own provider; nullptr
// for a provider of any other kind, which sees every call.
[[gnu::always_inline]] inline SimulatedDisplay *inline_display() {
    if (installed_provider == nullptr) {
        return &default_display();
    }
    if (installed_provider == SimulatedDisplay::provide) {
        return static_cast<SimulatedDisplay *>(installed_context);
    }
    return nullptr;
}

// Loads the service number into AH over whatever the arguments put there,
// then has the provider perform the service. A simulated display reached
// inline performs it there, where each operation's service number folds
// its dispatch away: the cell services come down to a few instructions.
// The display is found before the registers are loaded, so that no call
// comes between the two.
[[gnu::always_inline]] inline VideoRegisters call(uint8_t service, VideoRegisters arguments) {
    SimulatedDisplay *display = inline_display();
    VideoRegisters regs = arguments;
    regs.ax = static_cast<uint16_t>((regs.ax & 0x00FF) | service << 8);
    if (display != nullptr) {
        display->service(regs);
    } else {
        installed_provider(&regs, installed_context);
    }
    return regs;
}

} // namespace textwin::detail

#endif
