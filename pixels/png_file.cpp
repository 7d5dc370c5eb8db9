/*
 * Saves an RgbImage as a PNG file and loads one back through libpng. The public functions at the
 * end check the image or the file's signature and own the stdio file; the row helpers only borrow
 * that file and own libpng's structs. Failure is reported as false, and a failed load leaves the
 * caller's image as it was.
 */
#include <textwin/png.h>

#include <cstdio>
#include <memory>

#include <png.h>

namespace textwin {

namespace {

// The result of fclose is dropped here, which suits reading; write_png needs that result and so
// closes its file itself.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool write_rows(const RgbImage &image, std::FILE *file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // libpng reports its errors by longjmp; nothing here owns a resource
    // that the jump would leak, the caller closes the file.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Widened to size_t before multiplying, so neither the stride nor the row offsets are computed
    // in int.
    const size_t stride = static_cast<size_t>(image.width) * 3;
    for (int y = 0; y < image.height; y++) {
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool read_rows(std::FILE *file, RgbImage &image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    RgbImage read;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Whatever the file holds, 8-bit RGB comes out.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Applies the conversions requested above to info; without it the row size asked for below
    // would be that of the file's own format.
    png_read_update_info(png, info);
    read.width = static_cast<int>(png_get_image_width(png, info));
    read.height = static_cast<int>(png_get_image_height(png, info));
    const size_t stride = static_cast<size_t>(read.width) * 3;
    // png_read_row writes this many bytes a row, so a larger value would overrun the buffer: 100
    // pixels must give 300 bytes.
    if (png_get_rowbytes(png, info) != stride) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    read.pixels.resize(stride * static_cast<size_t>(read.height));
    for (int y = 0; y < read.height; y++) {
        png_read_row(png, read.pixels.data() + static_cast<size_t>(y) * stride, nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    image = std::move(read);
    return true;
}

} // namespace

bool write_png(const RgbImage &image, const std::string &path) {
    // write_rows reads height rows of width * 3 bytes unchecked, so a 640 x 400 image must hold
    // exactly 768000 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    const bool written = write_rows(image, file.get());
    // Buffered bytes may fail to reach the disk only at the close, so its result counts too.
    // release() keeps the File from closing a second time.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool read_png(const std::string &path, RgbImage &image) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    unsigned char signature[8];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        return false;
    }
    // read_rows gives libpng the file from its first byte, signature included.
    std::rewind(file.get());
    return read_rows(file.get(), image);
}

} // namespace textwin
