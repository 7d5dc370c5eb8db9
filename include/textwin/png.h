// PNG files of the pixel renderer's pictures (libpng).
#ifndef TEXTWIN_PNG_H
#define TEXTWIN_PNG_H

#include <string>

#include <textwin/pixels.h>

// The declarations below are the shared library's exports.
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

namespace textwin {

// Writes image to path as an 8-bit RGB PNG, replacing any file there. The
// same picture always gives the same bytes. Returns false, with the file
// removed, when it cannot be written (or the picture is empty or its
// pixels do not match its size).
bool write_png(const RgbImage &image, const std::string &path);

// Reads an 8-bit RGB PNG written by write_png (or any PNG, converted to
// 8-bit RGB without alpha); false and image untouched when path is no PNG.
bool read_png(const std::string &path, RgbImage &image);

} // namespace textwin

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
