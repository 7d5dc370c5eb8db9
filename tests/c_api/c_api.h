/* Functions of the C translation unit, callable from the C++ test. */
#ifndef TEXTWIN_TESTS_C_API_H
#define TEXTWIN_TESTS_C_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint16_t c_api_write_and_read(int16_t col, int16_t row, uint16_t cell);
uint16_t c_api_cursor_after_put(int16_t col, int16_t row);

#ifdef __cplusplus
}
#endif

#endif
