// The character generator's text part (service 11h), the alternate select
// (12h, BL 10h and 30h) and the display combination (1Ah) on the simulated
// display: a VGA with a colour display.
#include <textwin/simulated_display.h>

#include <textwin/video_modes.h>

namespace textwin {

namespace {

// The ROM fonts by the function's low nibble: 1 8 x 14, 2 8 x 8, 4 8 x 16.
int rom_font_height(unsigned function) {
    switch (function & 0x0Fu) {
    case 0x01:
        return 14;
    case 0x02:
        return 8;
    case 0x04:
        return 16;
    default:
        return 0;
    }
}

} // namespace

std::span<const uint8_t> SimulatedDisplay::user_glyph(int block, int code) const {
    if (block < 0 || block >= kFontBlocks || code < 0 || code > 255) {
        return {};
    }
    const size_t at = static_cast<size_t>(block * 256 + code);
    if (!user_glyphs_[at]) {
        return {};
    }
    return std::span(glyphs_).subspan(at * kGlyphBytes, kGlyphBytes);
}

// A mode set takes the scan lines chosen for it and the font that fills 25
// rows of them (the graphics modes: 8 lines), and the ROM font into block 0.
void SimulatedDisplay::load_default_font() {
    scan_lines_ = video_mode_is_text(mode_) ? next_scan_lines_ : 200;
    char_height_ = video_mode_is_text(mode_) ? vga_font_height(scan_lines_) : 8;
    std::fill_n(user_glyphs_.begin(), 256, false);
    ++font_changes_;
}

// AL the function; in the text modes only, but for the font information.
// BL the font block (0-7). A function 1xh makes the font the screen's:
// the rows become the scan lines over its height, the pages are laid out
// anew in the same memory, and the cursors, the memory and the cursor
// shape stay as they were.
void SimulatedDisplay::font_service(VideoRegisters &regs) {
    const unsigned function = regs.ax & 0xFFu;
    const unsigned block = (regs.bx & 0xFFu) % kFontBlocks;
    if (function == 0x30) {
        // CX the font's height, DL the last row; the ROM's fonts are not
        // kept here, so ES:BP comes back null.
        regs.cx = static_cast<uint16_t>(char_height_);
        regs.dx = static_cast<uint16_t>(rows_ - 1);
        regs.buffer = nullptr;
        return;
    }
    if (!video_mode_is_text(mode_) || (function & 0xE0u) != 0) {
        return;
    }
    int height = 0;
    if ((function & 0x0Fu) == 0x00) {
        // A program's glyphs: CX of them, BH bytes each, for the codes from
        // DX, from the table at ES:BP.
        height = regs.bx >> 8;
        const auto *table = static_cast<const uint8_t *>(regs.buffer);
        if (table == nullptr || height == 0 || height > kGlyphBytes) {
            return;
        }
        for (unsigned i = 0; i < regs.cx && regs.dx + i < 256; ++i) {
            const size_t at = block * 256 + regs.dx + i;
            uint8_t *const glyph = glyphs_.data() + at * kGlyphBytes;
            std::fill_n(std::copy_n(table + i * static_cast<size_t>(height), height, glyph),
                        kGlyphBytes - height, uint8_t{0});
            user_glyphs_[at] = true;
        }
        ++font_changes_;
    } else {
        height = rom_font_height(function);
        if (height == 0) {
            return;
        }
        std::fill_n(user_glyphs_.begin() + static_cast<std::ptrdiff_t>(block * 256), 256, false);
        ++font_changes_;
    }
    if ((function & 0x10u) != 0) {
        char_height_ = height;
        set_rows(vga_text_rows(scan_lines_, height));
    }
}

// BL the function: 10h the EGA information (BH 0 colour, BL 3 256 KB, CH
// the feature bits 0, CL the switches 9), 30h the scan lines of the next
// text mode set (AL 0 200, 1 350, 2 400; AL 12h back). Others do nothing.
void SimulatedDisplay::alternate_select(VideoRegisters &regs) {
    switch (regs.bx & 0xFFu) {
    case 0x10:
        regs.bx = 0x0003;
        regs.cx = 0x0009;
        break;
    case 0x30: {
        static constexpr int kLines[3] = {200, 350, 400};
        const unsigned al = regs.ax & 0xFFu;
        if (al < 3) {
            next_scan_lines_ = kLines[al];
            regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00u) | 0x12u);
        }
        break;
    }
    default:
        break;
    }
}

// AL 0 reads the display combination (BL 8: a VGA with a colour display,
// BH 0: no other); AL 1 sets it, which changes nothing here. Either way AL
// 1Ah says the service is there.
void SimulatedDisplay::display_combination(VideoRegisters &regs) {
    const unsigned al = regs.ax & 0xFFu;
    if (al > 1) {
        return;
    }
    if (al == 0) {
        regs.bx = 0x0008;
    }
    regs.ax = static_cast<uint16_t>((regs.ax & 0xFF00u) | INT10_DISPLAY_COMBINATION);
}

} // namespace textwin
