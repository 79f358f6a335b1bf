#!/usr/bin/env python3
"""Converts seringue's XPM artwork into the formats the installers need.

    xpm_convert.py --png OUT.png IMAGE.xpm      RGBA PNG (hicolor theme icons)
    xpm_convert.py --ico OUT.ico ICON.xpm...    Windows icon, 4-bit per size
    xpm_convert.py --bmp OUT.bmp IMAGE.xpm      24-bit BMP (Win32 resource)

The XPM files stay the single source of the artwork: ImageMagick draws the
Qt shell's pixels from them (cmake/xpm_pixels.cmake), and this tool derives
the installers' formats at build time, with the standard library only, so
that the Windows builds need no imaging package.
"""

import argparse
import re
import struct
import sys
import zlib
from dataclasses import dataclass
from pathlib import Path

# Transparent is black with zero alpha: the icon writer relies on the black.
TRANSPARENT = (0, 0, 0, 0)

# A string literal or a C comment, whichever comes first: a pixel row may
# contain "/*", so comments cannot be stripped before strings are found.
TOKEN = re.compile(r'/\*.*?\*/|"([^"\n]*)"', re.DOTALL)

COLOUR_KEYS = ("c", "g", "g4", "m", "s")
# The colour visual is preferred, grey and mono ones are fallbacks; "s"
# only names the colour symbolically and is skipped.
VISUAL_PREFERENCE = ("c", "g", "g4", "m")


class XpmError(Exception):
    """The input cannot be read as an XPM image, or cannot be converted."""


@dataclass(frozen=True)
class Image:
    width: int
    height: int
    rows: tuple  # rows of (r, g, b, a) tuples, top row first


# ---------------------------------------------------------------------------
# Reading XPM


def xpm_strings(text):
    """The string literals of an XPM3 file, in order."""
    if not text.lstrip().startswith("/* XPM */"):
        raise XpmError("not an XPM file: it must start with /* XPM */")
    return [m.group(1) for m in TOKEN.finditer(text) if m.group(1) is not None]


def parse_header(line):
    """Width, height, colour count and characters per pixel."""
    fields = line.split()
    if len(fields) < 4 or not all(f.isdigit() for f in fields[:4]):
        raise XpmError(f'bad header "{line}": expected "width height colours chars-per-pixel"')
    width, height, ncolours, cpp = (int(f) for f in fields[:4])
    if min(width, height, ncolours, cpp) == 0:
        raise XpmError(f'bad header "{line}": values must be positive')
    return width, height, ncolours, cpp


def parse_colour_value(value):
    """An XPM colour value as RGBA.

    Hex colours follow X11: with fewer than 16 bits per channel the digits
    are the most significant ones, so "#F80" is (0xF0, 0x80, 0x00).
    Colour names other than None are refused rather than guessed.
    """
    if value.lower() == "none":
        return TRANSPARENT
    digits = value[1:]
    if not value.startswith("#") or len(digits) not in (3, 6, 9, 12) or \
            not all(c in "0123456789abcdefABCDEF" for c in digits):
        raise XpmError(f'unsupported colour "{value}": use #RRGGBB or None')
    n = len(digits) // 3
    channels = (digits[i * n:(i + 1) * n] for i in range(3))
    return tuple(int((c + "0")[:2], 16) for c in channels) + (255,)


def parse_colour_line(line, cpp):
    """One colour definition: its pixel key and RGBA colour."""
    key, words = line[:cpp], line[cpp:].split()
    visuals = {}
    current = None
    for word in words:
        if word in COLOUR_KEYS:
            current = word
            visuals[current] = []
        elif current is None:
            raise XpmError(f'bad colour line "{line}": expected a key such as "c"')
        else:
            visuals[current].append(word)
    for visual in VISUAL_PREFERENCE:
        if visuals.get(visual):
            return key, parse_colour_value(" ".join(visuals[visual]))
    raise XpmError(f'bad colour line "{line}": no colour given')


def parse_colours(lines, cpp):
    """The colour table, keyed by pixel characters."""
    table = {}
    for line in lines:
        key, colour = parse_colour_line(line, cpp)
        if key in table:
            raise XpmError(f'colour key "{key}" defined twice')
        table[key] = colour
    return table


def parse_row(line, number, width, cpp, table):
    if len(line) != width * cpp:
        raise XpmError(f"pixel row {number} has {len(line)} characters, expected {width * cpp}")
    keys = (line[i:i + cpp] for i in range(0, len(line), cpp))
    try:
        return tuple(table[k] for k in keys)
    except KeyError as missing:
        raise XpmError(f"pixel row {number} uses undefined colour key {missing}") from None


def parse_xpm(text):
    """An Image from the text of an XPM3 file."""
    strings = xpm_strings(text)
    if not strings:
        raise XpmError("no header string found")
    width, height, ncolours, cpp = parse_header(strings[0])
    # Extensions (XPMEXT) may follow the pixels; they carry no image data.
    if len(strings) < 1 + ncolours + height:
        raise XpmError(f"expected {ncolours} colours and {height} pixel rows, "
                       f"found {len(strings) - 1} strings in all")
    table = parse_colours(strings[1:1 + ncolours], cpp)
    pixel_lines = strings[1 + ncolours:1 + ncolours + height]
    rows = tuple(parse_row(line, n + 1, width, cpp, table)
                 for n, line in enumerate(pixel_lines))
    return Image(width, height, rows)


def read_xpm(path):
    try:
        text = Path(path).read_text(encoding="ascii")
    except UnicodeDecodeError:
        raise XpmError("not an XPM file: it is not ASCII text") from None
    return parse_xpm(text)


# ---------------------------------------------------------------------------
# PNG


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def encode_png(image):
    """An 8-bit RGBA PNG; rows use filter type 0, which is plenty at icon size."""
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in image.rows)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# ICO


def padded(row_bytes):
    """DIB rows are padded to a multiple of 4 bytes."""
    return row_bytes + b"\x00" * (-len(row_bytes) % 4)


def icon_palette(image):
    """Up to 16 RGB colours, in order of first use.

    Transparent pixels are read as (0, 0, 0, 0), so they take black in the
    colour bitmap, as they must: Windows draws screen AND mask XOR colour,
    and only black leaves the screen untouched where the mask is set.
    """
    palette = []
    for row in image.rows:
        for pixel in row:
            if pixel[:3] not in palette:
                palette.append(pixel[:3])
    if len(palette) > 16:
        raise XpmError(f"{len(palette)} colours (transparent counts as black): "
                       "a 4-bit icon holds at most 16")
    return palette + [(0, 0, 0)] * (16 - len(palette))


def xor_bitmap(image, palette):
    """4-bit palette indices, two pixels a byte, bottom row first."""
    index = {rgb: i for i, rgb in enumerate(palette)}
    rows = []
    for row in reversed(image.rows):
        nibbles = [index[pixel[:3]] for pixel in row]
        nibbles += [0] * (len(nibbles) % 2)
        rows.append(padded(bytes(hi << 4 | lo for hi, lo in zip(nibbles[::2], nibbles[1::2]))))
    return b"".join(rows)


def and_mask(image):
    """1 bit a pixel, set where transparent, most significant bit first."""
    rows = []
    for row in reversed(image.rows):
        bits = "".join("1" if a == 0 else "0" for (_, _, _, a) in row)
        bits += "0" * (-len(bits) % 8)
        rows.append(padded(int(bits, 2).to_bytes(len(bits) // 8, "big")))
    return b"".join(rows)


def icon_entry(image):
    """One icon image as (width, height, DIB): header, palette, colour
    bitmap, then mask."""
    if image.width > 256 or image.height > 256:
        raise XpmError(f"{image.width}x{image.height} is too large for an icon (256 at most)")
    palette = icon_palette(image)
    pixels = xor_bitmap(image, palette) + and_mask(image)
    # The height counts the colour bitmap and the mask stacked together.
    header = struct.pack("<IiiHHIIiiII", 40, image.width, 2 * image.height,
                         1, 4, 0, len(pixels), 0, 0, 16, 0)
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return image.width, image.height, header + quads + pixels


def encode_ico(entries):
    """A .ico file holding the icon entries in the given order."""
    offset = 6 + 16 * len(entries)
    directory = struct.pack("<HHH", 0, 1, len(entries))
    for width, height, dib in entries:
        # A size byte of 0 stands for 256.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256,
                                 16, 0, 1, 4, len(dib), offset)
        offset += len(dib)
    return directory + b"".join(dib for _, _, dib in entries)


# ---------------------------------------------------------------------------
# BMP


def opaque_rgb(pixel, background=(255, 255, 255)):
    """A BMP has no alpha: transparent pixels take the background colour."""
    r, g, b, a = pixel
    return (r, g, b) if a else background


def encode_bmp(image):
    """An uncompressed 24-bit BMP, bottom row first, pixels stored as BGR."""
    rows = b"".join(
        padded(bytes(c for px in row for c in reversed(opaque_rgb(px))))
        for row in reversed(image.rows))
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    # 2835 pixels per metre is 72 dpi.
    info_header = struct.pack("<IiiHHIIiiII", 40, image.width, image.height,
                              1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return file_header + info_header + rows


# ---------------------------------------------------------------------------
# Command line


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog="xpm_convert.py",
        description="Convert XPM artwork to PNG, ICO or BMP.")
    output = parser.add_mutually_exclusive_group(required=True)
    output.add_argument("--png", metavar="OUT", help="write an RGBA PNG")
    output.add_argument("--ico", metavar="OUT", help="write a 4-bit icon, one image per input")
    output.add_argument("--bmp", metavar="OUT", help="write a 24-bit BMP")
    parser.add_argument("inputs", nargs="+", metavar="XPM")
    args = parser.parse_args(argv)
    if args.ico is None and len(args.inputs) != 1:
        parser.error("--png and --bmp take exactly one XPM input")
    return args


def encode_each(paths, encode):
    """encode applied to every input image; errors name their file."""
    results = []
    for path in paths:
        try:
            results.append(encode(read_xpm(path)))
        except XpmError as error:
            raise XpmError(f"{path}: {error}") from None
    return results


def convert(args):
    """The output path and its bytes; nothing is written if conversion fails."""
    if args.png:
        return args.png, encode_each(args.inputs, encode_png)[0]
    if args.bmp:
        return args.bmp, encode_each(args.inputs, encode_bmp)[0]
    return args.ico, encode_ico(encode_each(args.inputs, icon_entry))


def main(argv=None):
    args = parse_arguments(argv)
    try:
        out, data = convert(args)
        Path(out).write_bytes(data)
    except (XpmError, OSError) as error:
        print(f"xpm_convert.py: error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
