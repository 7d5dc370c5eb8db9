"""Reads the glyph bitmaps of a PCF bitmap font (the X server's format)."""

import gzip
import struct

_METRICS = 1 << 2
_BITMAPS = 1 << 3
_BDF_ENCODINGS = 1 << 5
_BYTE_MSB = 1 << 2
_BIT_MSB = 1 << 3
_COMPRESSED_METRICS = 0x100


def _tables(data):
    if data[:4] != b"\x01fcp":
        raise ValueError("not a PCF font")
    (count,) = struct.unpack_from("<i", data, 4)
    tables = {}
    for i in range(count):
        kind, fmt, size, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
        tables[kind] = (fmt, offset)
    return tables


def _reader(data, offset):
    (fmt,) = struct.unpack_from("<i", data, offset)
    order = ">" if fmt & _BYTE_MSB else "<"
    return fmt, order, offset + 4


def read_pcf(path):
    """Returns (ascent, {code point: (rows, width)}): rows top to bottom from
    the font's ascent line, each an int whose bit (width - 1 - x) is pixel x."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    tables = _tables(data)

    fmt, order, at = _reader(data, tables[_METRICS][1])
    metrics = []
    if fmt & _COMPRESSED_METRICS:
        (count,) = struct.unpack_from(order + "h", data, at)
        at += 2
        for i in range(count):
            left, right, width, ascent, descent = (b - 0x80 for b in data[at : at + 5])
            metrics.append((left, right, ascent, descent))
            at += 5
    else:
        (count,) = struct.unpack_from(order + "i", data, at)
        at += 4
        for i in range(count):
            left, right, width, ascent, descent, _ = struct.unpack_from(order + "hhhhhH", data, at)
            metrics.append((left, right, ascent, descent))
            at += 12

    fmt, order, at = _reader(data, tables[_BITMAPS][1])
    pad = 1 << (fmt & 3)
    (count,) = struct.unpack_from(order + "i", data, at)
    at += 4
    offsets = struct.unpack_from(order + "%di" % count, data, at)
    at += 4 * count + 16
    bitmaps = at
    bit_msb = bool(fmt & _BIT_MSB)

    fmt, order, at = _reader(data, tables[_BDF_ENCODINGS][1])
    min2, max2, min1, max1, _default = struct.unpack_from(order + "hhhhh", data, at)
    at += 10
    per_row = max2 - min2 + 1
    total = per_row * (max1 - min1 + 1)
    indices = struct.unpack_from(order + "%dH" % total, data, at)

    glyphs = {}
    font_ascent = max(m[2] for m in metrics)
    for slot, index in enumerate(indices):
        if index == 0xFFFF:
            continue
        point = (min1 + slot // per_row) << 8 | (min2 + slot % per_row)
        left, right, ascent, descent = metrics[index]
        width = right - left
        stride = (width + 7) // 8
        stride = (stride + pad - 1) // pad * pad
        rows = []
        for y in range(ascent + descent):
            line = data[bitmaps + offsets[index] + y * stride : bitmaps + offsets[index] + (y + 1) * stride]
            bits = 0
            for x in range(width):
                byte = line[x // 8]
                on = byte >> (7 - x % 8) & 1 if bit_msb else byte >> (x % 8) & 1
                bits = bits << 1 | on
            rows.append(bits)
        glyphs[point] = (font_ascent - ascent, left, width, rows)
    return font_ascent, glyphs
