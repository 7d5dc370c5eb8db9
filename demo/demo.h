// The demonstration program: a mock mail listing in a framed window, a
// one-line reminder over it, a tour through nine horizontal offsets, then a
// small editor on the listing until Esc.
#ifndef TEXTWIN_DEMO_DEMO_H
#define TEXTWIN_DEMO_DEMO_H

#include <textwin/terminal.h>

// Runs the whole program on the display the video services reach, with
// keys, bell and standard output from console. Returns the exit status: 0
// after Esc, 1 after printing an error message when a window could not be
// opened.
int demo_run(textwin::Console &console);

#endif
