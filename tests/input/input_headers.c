/* The input services' public headers as a C11 translation unit. */
#include "input_headers.h"

#include <textwin/int16.h>
#include <textwin/int33.h>

uint16_t c_input_reset_and_position(int16_t *x, int16_t *y) {
    uint16_t buttons = 0;
    if (int33_reset(&buttons) != 0xFFFF) {
        return 0xFFFF;
    }
    int33_set_position(*x, *y);
    return int33_get_position(x, y);
}

uint16_t c_input_store_and_read(uint16_t keystroke) {
    if (int16_store_key(keystroke) != 0) {
        return 0;
    }
    return int16_read_extended_key();
}
