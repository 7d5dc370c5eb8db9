/* Calls made from C, for the C++ test that runs them. */
#ifndef TEXTWIN_TESTS_INPUT_HEADERS_H
#define TEXTWIN_TESTS_INPUT_HEADERS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint16_t c_input_reset_and_position(int16_t *x, int16_t *y);
uint16_t c_input_store_and_read(uint16_t keystroke);

#ifdef __cplusplus
}
#endif

#endif
