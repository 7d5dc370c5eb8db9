/*
 * Answers the keyboard BIOS services from a KeystrokeQueue, which arrives as the provider's
 * context. The service number in AH picks the case, and the older read and check services differ
 * from the enhanced ones only in passing each word through classic_keystroke. Answers go back in
 * AX, and for the checks in the zero flag too.
 */
#include <optional>

#include <textwin/simulated_keyboard.h>

namespace textwin {

namespace {

// 00h, 10h: the first keystroke the service hands over, waiting for it.
uint16_t read(KeystrokeQueue &queue, bool classic) {
    while (true) {
        const uint16_t word = queue.read_keystroke();
        // A refused word is already out of the queue, so the loop goes on to the next one. Classic
        // callers get 0x4B00 for 0x4BE0 and never see 0x8500.
        const std::optional<uint16_t> handed = classic ? classic_keystroke(word) : word;
        if (handed) {
            return *handed;
        }
    }
}

// 01h, 11h: the first keystroke the service hands over, left queued.
std::optional<uint16_t> look(KeystrokeQueue &queue, bool classic) {
    uint16_t word = 0;
    while (queue.key_ready() && queue.peek_keystroke(word)) {
        const std::optional<uint16_t> handed = classic ? classic_keystroke(word) : word;
        if (handed) {
            return handed;
        }
        // Takes the refused word away; left at the front, it would be peeked again on every turn.
        queue.read_keystroke();
    }
    return std::nullopt;
}

} // namespace

void provide_keystroke_queue(KeyboardRegisters *regs, void *context) {
    auto &queue = *static_cast<KeystrokeQueue *>(context);
    const uint8_t service = static_cast<uint8_t>(regs->ax >> 8);
    switch (service) {
    case INT16_READ_KEY:
    case INT16_READ_EXTENDED_KEY:
        regs->ax = read(queue, service == INT16_READ_KEY);
        return;
    case INT16_CHECK_KEY:
    case INT16_CHECK_EXTENDED_KEY:
        if (const std::optional<uint16_t> word = look(queue, service == INT16_CHECK_KEY)) {
            regs->ax = *word;
            regs->flags &= static_cast<uint16_t>(~INT16_ZERO_FLAG);
        } else {
            // A set zero flag means no key, and AX keeps its old value.
            regs->flags |= INT16_ZERO_FLAG;
        }
        return;
    case INT16_SHIFT_FLAGS:
        regs->ax = static_cast<uint16_t>((regs->ax & 0xFF00) | (queue.shift_flags() & 0xFF));
        return;
    case INT16_EXTENDED_SHIFT_FLAGS:
        regs->ax = queue.shift_flags();
        return;
    case INT16_STORE_KEY:
        // AL tells the outcome, 0 for stored and 1 for refused; AH is kept.
        regs->ax =
            static_cast<uint16_t>((regs->ax & 0xFF00) | (queue.store_keystroke(regs->cx) ? 0 : 1));
        return;
    default:
        return;
    }
}

} // namespace textwin
