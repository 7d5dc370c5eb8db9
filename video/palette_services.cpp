// The palette and colour registers (service 10h) on the simulated display,
// as the VGA keeps them: 16 palette registers of 6 bits and the border
// (the attribute controller), 256 colour registers of 6-bit red, green and
// blue (the DAC), and the colour paging between them.
#include <textwin/simulated_display.h>

#include <textwin/video_modes.h>

namespace textwin {

namespace {

// The palette registers and the border a mode set loads.
constexpr std::array<uint8_t, 17> kColourPalette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,
                                                    0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B,
                                                    0x3C, 0x3D, 0x3E, 0x3F, 0x00};
constexpr std::array<uint8_t, 17> kMonochromePalette = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08,
                                                        0x08, 0x08, 0x10, 0x18, 0x18, 0x18,
                                                        0x18, 0x18, 0x18, 0x18, 0x00};

// Colour register index of the 64 a mode set loads: the EGA's colours,
// bits 0-2 two thirds of blue, green, red and bits 3-5 one third.
SimulatedDisplay::Rgb6 ega_colour(unsigned index) {
    const auto level = [index](unsigned two_thirds, unsigned one_third) {
        return static_cast<uint8_t>(((index >> two_thirds) & 1u) * 0x2A +
                                    ((index >> one_third) & 1u) * 0x15);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// In the monochrome mode: grey by bits 3 and 4 (intensity and video).
SimulatedDisplay::Rgb6 monochrome_colour(unsigned index) {
    static constexpr uint8_t kGreys[4] = {0x00, 0x2A, 0x2A, 0x3F};
    const uint8_t grey = kGreys[(index >> 3) & 3u];
    return {grey, grey, grey};
}

uint8_t six_bits(unsigned value) {
    return static_cast<uint8_t>(value & 0x3Fu);
}

// 6 bits to 8, the whole range: 0x15 -> 0x55, 0x2A -> 0xAA, 0x3F -> 0xFF.
uint32_t eight_bits(uint8_t value) {
    return static_cast<uint32_t>(value << 2 | value >> 4);
}

} // namespace

void SimulatedDisplay::load_default_colours() {
    ++colour_changes_;
    const bool monochrome = video_mode_is_monochrome(mode_);
    palette_ = monochrome ? kMonochromePalette : kColourPalette;
    for (unsigned i = 0; i < dac_.size(); ++i) {
        dac_[i] = i >= 64 ? Rgb6{} : monochrome ? monochrome_colour(i) : ega_colour(i);
    }
    blink_ = true;
    colour_pages_of_16_ = false;
    colour_select_ = 0;
}

uint32_t SimulatedDisplay::attribute_rgb(int colour) const {
    const unsigned reg =
        colour >= 0 && colour < 16 ? palette_[static_cast<size_t>(colour)] : palette_[kBorder];
    // The colour page supplies the index's high bits: bits 4-7 with pages
    // of 16, bits 6-7 with pages of 64.
    const unsigned index = colour_pages_of_16_ ? (colour_select_ & 0x0Fu) << 4 | (reg & 0x0Fu)
                                               : (colour_select_ >> 2 & 3u) << 6 | (reg & 0x3Fu);
    const Rgb6 &rgb = dac_[index & 0xFFu];
    return eight_bits(rgb[0]) << 16 | eight_bits(rgb[1]) << 8 | eight_bits(rgb[2]);
}

// AL the function. A palette register is BL 0-15, or 11h for the border;
// a colour register is BX 0-255. Other numbers, tables past the last
// colour register and a null buffer change nothing.
void SimulatedDisplay::palette_service(VideoRegisters &regs) {
    ++colour_changes_; // reads too: counting them costs less than telling them apart
    const unsigned bl = regs.bx & 0xFFu;
    const unsigned bh = regs.bx >> 8;
    const auto palette_index = [bl]() -> int {
        return bl < 16 ? static_cast<int>(bl) : bl == 0x11 ? kBorder : -1;
    };
    auto *table = static_cast<uint8_t *>(regs.buffer);
    // The colour registers from BX, CX of them, no further than the last.
    const unsigned first = regs.bx;
    const unsigned count = first < dac_.size() ? std::min<unsigned>(regs.cx, 256 - first) : 0;
    switch (regs.ax & 0xFFu) {
    case 0x00: // one palette register
        if (const int i = palette_index(); i >= 0) {
            palette_[static_cast<size_t>(i)] =
                i == kBorder ? static_cast<uint8_t>(bh) : six_bits(bh);
        }
        break;
    case 0x01: // the border
        palette_[kBorder] = static_cast<uint8_t>(bh);
        break;
    case 0x02: // all sixteen and the border
        if (table != nullptr) {
            for (size_t i = 0; i < palette_.size(); ++i) {
                palette_[i] = i == kBorder ? table[i] : six_bits(table[i]);
            }
        }
        break;
    case 0x03: // the blink switch
        if (bl <= 1) {
            blink_ = bl == 1;
        }
        break;
    case 0x07: // read one palette register
        if (const int i = palette_index(); i >= 0) {
            regs.bx = static_cast<uint16_t>(palette_[static_cast<size_t>(i)] << 8 | bl);
        }
        break;
    case 0x08: // read the border
        regs.bx = static_cast<uint16_t>(palette_[kBorder] << 8 | bl);
        break;
    case 0x09: // read all sixteen and the border
        if (table != nullptr) {
            std::copy(palette_.begin(), palette_.end(), table);
        }
        break;
    case 0x10: // one colour register: DH red, CH green, CL blue
        if (first < dac_.size()) {
            dac_[first] = {six_bits(regs.dx >> 8u), six_bits(regs.cx >> 8u), six_bits(regs.cx)};
        }
        break;
    case 0x12: // a block of colour registers from the table
        for (unsigned i = 0; table != nullptr && i < count; ++i) {
            dac_[first + i] = {six_bits(table[3 * i]), six_bits(table[3 * i + 1]),
                               six_bits(table[3 * i + 2])};
        }
        break;
    case 0x13: // the colour paging (BL 0) or the colour page (BL 1)
        if (bl == 0 && bh <= 1) {
            colour_pages_of_16_ = bh == 1;
        } else if (bl == 1) {
            colour_select_ = colour_pages_of_16_
                                 ? static_cast<uint8_t>(bh & 0x0Fu)
                                 : static_cast<uint8_t>((colour_select_ & 3u) | (bh & 3u) << 2);
        }
        break;
    case 0x15: { // read one colour register
        if (first < dac_.size()) {
            const Rgb6 &rgb = dac_[first];
            regs.dx = static_cast<uint16_t>(rgb[0] << 8 | (regs.dx & 0xFFu));
            regs.cx = static_cast<uint16_t>(rgb[1] << 8 | rgb[2]);
        }
        break;
    }
    case 0x17: // read a block of colour registers into the table
        for (unsigned i = 0; table != nullptr && i < count; ++i) {
            std::copy(dac_[first + i].begin(), dac_[first + i].end(), table + 3 * i);
        }
        break;
    case 0x1A: // read the colour paging and the colour page
        regs.bx = static_cast<uint16_t>(
            (colour_pages_of_16_ ? (colour_select_ & 0x0Fu) : (colour_select_ >> 2 & 3u)) << 8 |
            (colour_pages_of_16_ ? 1u : 0u));
        break;
    default:
        break;
    }
}

} // namespace textwin
