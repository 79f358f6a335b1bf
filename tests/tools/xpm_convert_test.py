"""Tests for tools/xpm_convert.py and the committed XPM artwork.

The converter is run as the build runs it, through its command line; its
outputs are decoded here by independent readers and compared with what the
XPM fixtures say, pixel by pixel.

    python3 -m unittest -v xpm_convert_test     (from tests/tools)
"""

import importlib.util
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOL = ROOT / "tools" / "xpm_convert.py"
ASSETS = ROOT / "assets"
GENERATOR = ASSETS / "draw_artwork.py"


def load_tool():
    loader_spec = importlib.util.spec_from_file_location("xpm_convert", TOOL)
    module = importlib.util.module_from_spec(loader_spec)
    loader_spec.loader.exec_module(module)
    return module


# Fixture colours: XPM value and the RGB it stands for.  The values are
# asymmetric so that a red/blue swap or a lost channel shows.
ORANGE = ("#FF8000", (255, 128, 0))
TEAL = ("#20C040", (32, 192, 64))
NAVY = ("#123456", (0x12, 0x34, 0x56))

# 3x2, odd width so that DIB row padding and half-filled bytes are exercised.
TINY_KEYS = {" ": None, "r": ORANGE, "g": TEAL, "b": NAVY}
TINY_ROWS = ["rg ", "b r"]
# The same picture as RGBA, written out by hand.
TINY_RGBA = [
    [(255, 128, 0, 255), (32, 192, 64, 255), (0, 0, 0, 0)],
    [(0x12, 0x34, 0x56, 255), (0, 0, 0, 0), (255, 128, 0, 255)],
]


def xpm_source(width, height, colour_lines, rows, cpp=1, name="fixture"):
    lines = ["/* XPM */", f"static const char* const {name}[] = {{",
             f'"{width} {height} {len(colour_lines)} {cpp}",']
    lines += [f'"{line}",' for line in colour_lines]
    lines += [f'"{row}",' for row in rows]
    return "\n".join(lines + ["};"]) + "\n"


def colour_lines(keys):
    return [f"{k} c {'None' if c is None else c[0]}" for k, c in keys.items()]


def tiny_xpm():
    return xpm_source(3, 2, colour_lines(TINY_KEYS), TINY_ROWS)


def pattern_icon(size):
    """A size x size fixture mixing colours and transparency everywhere."""
    order = "rgb"
    rows = ["".join(" " if (x + 2 * y) % 5 == 0 else order[(x // 3 + y) % 3]
                    for x in range(size)) for y in range(size)]
    return xpm_source(size, size, colour_lines(TINY_KEYS), rows), rows, TINY_KEYS


def many_colour_xpm(count, transparent=False, with_black=False):
    """A one-row XPM using count distinct opaque colours, black first if asked."""
    colours = [(0, 0, 0)] if with_black else []
    colours += [(14 * i + 8, 255 - 8 * i, 100) for i in range(count - len(colours))]
    keys = "abcdefghijklmnopqrstuvwxyz"[:count]
    lines = [f"{k} c #{r:02X}{g:02X}{b:02X}" for k, (r, g, b) in zip(keys, colours)]
    row = keys
    if transparent:
        lines.append("  c None")
        row += " "
    return xpm_source(len(row), 1, lines, [row])


def run_tool(*args):
    return subprocess.run([sys.executable, str(TOOL), *map(str, args)],
                          capture_output=True, text=True)


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self._tmp.name)
        self.addCleanup(self._tmp.cleanup)

    def write(self, name, text):
        path = self.dir / name
        path.write_text(text)
        return path

    def convert(self, option, *xpm_texts):
        """Runs the tool on the given XPM texts; returns the output bytes."""
        inputs = [self.write(f"in{i}.xpm", text) for i, text in enumerate(xpm_texts)]
        out = self.dir / "out"
        result = run_tool(option, out, *inputs)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out.read_bytes()


# ---------------------------------------------------------------------------
# Independent decoders


def png_chunks(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "bad PNG signature"
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        assert crc == zlib.crc32(kind + body), f"bad CRC on {kind}"
        yield kind, body
        pos += 12 + length


def decode_png(data):
    """(IHDR fields, rows of RGBA) for an 8-bit RGBA, filter-0 PNG."""
    chunks = list(png_chunks(data))
    assert chunks[0][0] == b"IHDR" and chunks[-1][0] == b"IEND"
    ihdr = struct.unpack(">IIBBBBB", chunks[0][1])
    width, height = ihdr[:2]
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = 1 + 4 * width
    assert len(raw) == stride * height, "pixel data size"
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0, "this reader handles filter type 0 only"
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(width)])
    return ihdr, rows


def ico_directory(data):
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    entries = [struct.unpack("<BBBBHHII", data[6 + 16 * i:22 + 16 * i]) for i in range(count)]
    return (reserved, kind), entries


def row_bytes(bits_per_row):
    return (bits_per_row + 31) // 32 * 4


def decode_dib(dib):
    """(header fields, rows of RGB, rows of mask bits) for a 4-bit icon DIB."""
    header = struct.unpack("<IiiHHIIiiII", dib[:40])
    width, height = header[1], header[2] // 2
    palette = [tuple(dib[40 + 4 * i:43 + 4 * i][::-1]) for i in range(16)]
    xor_start = 40 + 64
    xor_stride, and_stride = row_bytes(4 * width), row_bytes(width)
    and_start = xor_start + xor_stride * height
    assert len(dib) == and_start + and_stride * height, "DIB size"
    colours, mask = [], []
    for y in range(height):
        stored = height - 1 - y  # bottom-up
        xor_row = dib[xor_start + stored * xor_stride:]
        and_row = dib[and_start + stored * and_stride:]
        colours.append([palette[(xor_row[x // 2] >> (4 if x % 2 == 0 else 0)) & 15]
                        for x in range(width)])
        mask.append([(and_row[x // 8] >> (7 - x % 8)) & 1 for x in range(width)])
    return header, colours, mask


def decode_bmp(data):
    """(file header, info header, rows of RGB) for a bottom-up 24-bit BMP."""
    file_header = struct.unpack("<2sIHHI", data[:14])
    info = struct.unpack("<IiiHHIIiiII", data[14:54])
    width, height = info[1], info[2]
    stride = row_bytes(24 * width)
    rows = []
    for y in range(height):
        start = file_header[4] + (height - 1 - y) * stride
        rows.append([tuple(data[start + 3 * x:start + 3 * x + 3][::-1]) for x in range(width)])
    return file_header, info, rows


# ---------------------------------------------------------------------------


class PngTest(TempDirTest):
    def test_header(self):
        (width, height, depth, colour_type, *_), _ = decode_png(self.convert("--png", tiny_xpm()))
        self.assertEqual((width, height), (3, 2))
        self.assertEqual((depth, colour_type), (8, 6), "8-bit RGBA")

    def test_pixels_keep_colours_and_transparency(self):
        _, rows = decode_png(self.convert("--png", tiny_xpm()))
        self.assertEqual(rows, TINY_RGBA)

    def test_xpm_variants_decode_alike(self):
        """Spellings of the tiny fixture that all mean the same picture."""
        two_char_keys = {"  ": None, "r.": ORANGE, "g.": TEAL, "b.": NAVY}
        cases = {
            "two characters per pixel": xpm_source(
                3, 2, colour_lines(two_char_keys), ["r.g.  ", "b.  r."], cpp=2),
            "keys that spell /* inside a row": xpm_source(3, 2, colour_lines(
                {" ": None, "/": ORANGE, "*": TEAL, "b": NAVY}), ["/* ", "b /"]),
            "comments between strings": tiny_xpm().replace(
                '"b r"', '/* pixels */ "b r"').replace(
                '"rg "', '"rg "/* "gg " is not a row */'),
            "X11 short and long hex": xpm_source(3, 2, [
                "  c none", "r c #FFFF80800000", "g c #2C4", "b c #123456"],
                TINY_ROWS),
            "symbolic name before the colour": xpm_source(3, 2, [
                "  s mask c None", "r s hot c #FF8000", "g c #20C040", "b c #123456"],
                TINY_ROWS),
            "mono visual only": xpm_source(3, 2, [
                "  m None", "r m #FF8000", "g c #20C040", "b c #123456"], TINY_ROWS),
            "colour visual chosen over grey and mono": xpm_source(3, 2, [
                "  c None", "r g #808080 c #FF8000 m #000000", "g c #20C040",
                "b c #123456"], TINY_ROWS),
        }
        # "#2C4" keeps its digits as the high nibbles: (0x20, 0xC0, 0x40).
        for name, text in cases.items():
            with self.subTest(name):
                _, rows = decode_png(self.convert("--png", text))
                self.assertEqual(rows, TINY_RGBA)


class IcoTest(TempDirTest):
    SIZES = (48, 32, 16)

    def icon_bytes(self):
        return self.convert("--ico", *(pattern_icon(size)[0] for size in self.SIZES))

    def test_directory_lists_each_size_as_4_bit(self):
        data = self.icon_bytes()
        (reserved, kind), entries = ico_directory(data)
        self.assertEqual((reserved, kind), (0, 1), "icon resource type")
        self.assertEqual([(e[0], e[1]) for e in entries], [(s, s) for s in self.SIZES])
        for width, _, colour_count, _, planes, bit_count, size, offset in entries:
            with self.subTest(size=width):
                self.assertEqual((colour_count, planes, bit_count), (16, 1, 4))
                self.assertLessEqual(offset + size, len(data))
                header, _, _ = decode_dib(data[offset:offset + size])
                self.assertEqual(header[:6], (40, width, 2 * width, 1, 4, 0))
        ends = [e[7] + e[6] for e in entries]
        self.assertEqual([e[7] for e in entries], [6 + 16 * len(entries)] + ends[:-1],
                         "images follow the directory back to back")
        self.assertEqual(ends[-1], len(data))

    def test_pixels_decode_to_palette_colours_and_mask(self):
        data = self.icon_bytes()
        _, entries = ico_directory(data)
        for size, entry in zip(self.SIZES, entries):
            _, rows, keys = pattern_icon(size)
            _, colours, mask = decode_dib(data[entry[7]:entry[7] + entry[6]])
            with self.subTest(size=size):
                # Top-left is transparent, its right neighbour orange: a
                # bottom-up or nibble-order slip moves them.
                self.assertEqual(mask[0][0], 1)
                self.assertEqual((colours[0][1], mask[0][1]), (ORANGE[1], 0))
                for y, row in enumerate(rows):
                    for x, key in enumerate(row):
                        colour = keys[key]
                        expected = ((0, 0, 0), 1) if colour is None else (colour[1], 0)
                        self.assertEqual((colours[y][x], mask[y][x]), expected, (x, y))

    def test_odd_width_rows_are_padded(self):
        data = self.convert("--ico", tiny_xpm())
        _, (entry,) = ico_directory(data)
        self.assertEqual(entry[:2], (3, 2), "width, then height")
        _, colours, mask = decode_dib(data[entry[7]:])
        self.assertEqual(mask, [[0, 0, 1], [0, 1, 0]])
        self.assertEqual(colours, [[ORANGE[1], TEAL[1], (0, 0, 0)],
                                   [NAVY[1], (0, 0, 0), ORANGE[1]]])

    def test_palette_limit(self):
        """Transparent pixels need a black entry, which counts in the 16."""
        cases = [  # opaque colours, has transparency, black among them, accepted
            (16, False, False, True),
            (15, True, False, True),
            (16, True, True, True),
            (17, False, False, False),
            (16, True, False, False),
        ]
        for count, transparent, with_black, accepted in cases:
            with self.subTest(count=count, transparent=transparent, black=with_black):
                path = self.write("many.xpm", many_colour_xpm(count, transparent, with_black))
                out = self.dir / "many.ico"
                out.unlink(missing_ok=True)
                result = run_tool("--ico", out, path)
                if accepted:
                    self.assertEqual(result.returncode, 0, result.stderr)
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("at most 16", result.stderr)
                    self.assertIn("many.xpm", result.stderr)
                    self.assertFalse(out.exists(), "no output on error")


class BmpTest(TempDirTest):
    def test_headers(self):
        data = self.convert("--bmp", tiny_xpm())
        (magic, file_size, _, _, offset), info, _ = decode_bmp(data)
        self.assertEqual((magic, file_size, offset), (b"BM", len(data), 54))
        size, width, height, planes, bits, compression = info[:6]
        self.assertEqual((size, width, height), (40, 3, 2), "positive height: bottom-up")
        self.assertEqual((planes, bits, compression), (1, 24, 0))
        self.assertEqual(len(data), 54 + 2 * 12, "rows of 9 bytes padded to 12")

    def test_pixels_with_transparency_on_white(self):
        *_, rows = decode_bmp(self.convert("--bmp", tiny_xpm()))
        white = (255, 255, 255)
        self.assertEqual(rows, [[ORANGE[1], TEAL[1], white], [NAVY[1], white, ORANGE[1]]])


class ErrorTest(TempDirTest):
    def assert_refused(self, option, text, message):
        path = self.write("bad.xpm", text)
        out = self.dir / "bad.out"
        result = run_tool(option, out, path)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(f"{path}: ", result.stderr)
        self.assertIn(message, result.stderr)
        self.assertFalse(out.exists(), "no output on error")

    def test_malformed_xpm_is_refused(self):
        good_colours = colour_lines(TINY_KEYS)
        cases = {
            "empty file": ("", "must start with /* XPM */"),
            "not XPM": ("static char *x[] = {\"1 1 1 1\"};", "must start with /* XPM */"),
            "no strings": ("/* XPM */\n", "no header"),
            "bad header": (xpm_source(3, 2, good_colours, TINY_ROWS).replace(
                '"3 2 4 1"', '"3 x 4 1"'), "bad header"),
            "zero width": (xpm_source(3, 2, good_colours, TINY_ROWS).replace(
                '"3 2 4 1"', '"0 2 4 1"'), "must be positive"),
            "missing row": (xpm_source(3, 2, good_colours, TINY_ROWS[:1]), "2 pixel rows"),
            "short row": (xpm_source(3, 2, good_colours, ["rg", "b r"]),
                          "row 1 has 2 characters, expected 3"),
            "undefined key": (xpm_source(3, 2, good_colours, ["rgx", "b r"]),
                              "undefined colour key 'x'"),
            "colour name": (xpm_source(3, 2, good_colours[:1] + [
                "r c red", "g c #20C040", "b c #123456"], TINY_ROWS), 'unsupported colour "red"'),
            "bad hex": (xpm_source(3, 2, good_colours[:1] + [
                "r c #FF80", "g c #20C040", "b c #123456"], TINY_ROWS), 'unsupported colour "#FF80"'),
            "key defined twice": (xpm_source(3, 2, good_colours[:3] + ["r c #123456"],
                                             TINY_ROWS), "defined twice"),
            "colour without key": (xpm_source(3, 2, good_colours[:3] + ["b #123456"],
                                              TINY_ROWS), "bad colour line"),
        }
        for name, (text, message) in cases.items():
            with self.subTest(name):
                self.assert_refused("--png", text, message)

    def test_every_output_refuses_malformed_input(self):
        text = xpm_source(3, 2, colour_lines(TINY_KEYS), ["rg", "b r"])
        for option in ("--png", "--ico", "--bmp"):
            with self.subTest(option):
                self.assert_refused(option, text, "row 1 has 2 characters")

    def test_single_input_options_refuse_several(self):
        inputs = [self.write(f"in{i}.xpm", tiny_xpm()) for i in range(2)]
        for option in ("--png", "--bmp"):
            with self.subTest(option):
                result = run_tool(option, self.dir / "out", *inputs)
                self.assertEqual(result.returncode, 2)
                self.assertIn("exactly one", result.stderr)


class AssetsTest(TempDirTest):
    ICONS = {16: "seringue-16.xpm", 32: "seringue-32.xpm", 48: "seringue-48.xpm"}

    def setUp(self):
        super().setUp()
        self.tool = load_tool()

    def test_icons_have_their_size_and_at_most_16_colours(self):
        for size, name in self.ICONS.items():
            with self.subTest(name):
                text = (ASSETS / name).read_text()
                self.assertIn(f"static const char* const seringue_{size}_xpm[] = {{", text)
                image = self.tool.parse_xpm(text)
                self.assertEqual((image.width, image.height), (size, size))
                ncolours = int(self.tool.xpm_strings(text)[0].split()[2])
                self.assertLessEqual(ncolours, 16)
                used = {px for row in image.rows for px in row}
                self.assertLessEqual(len(used), 16)
                self.assertEqual(image.rows[0][0][3], 0, "corners show the desktop")

    def test_icons_make_one_windows_icon(self):
        out = self.dir / "seringue.ico"
        sizes = (48, 32, 16)
        result = run_tool("--ico", out, *(ASSETS / self.ICONS[s] for s in sizes))
        self.assertEqual(result.returncode, 0, result.stderr)
        _, entries = ico_directory(out.read_bytes())
        self.assertEqual([e[0] for e in entries], list(sizes))

    def test_picture_is_95_by_40_and_opaque(self):
        text = (ASSETS / "seringue-picture.xpm").read_text()
        self.assertIn("static const char* const seringue_picture_xpm[] = {", text)
        image = self.tool.parse_xpm(text)
        self.assertEqual((image.width, image.height), (95, 40))
        self.assertTrue(all(px[3] == 255 for row in image.rows for px in row),
                        "a BMP has no alpha, so the picture must not rely on it")

    def test_generator_writes_the_committed_files(self):
        result = subprocess.run([sys.executable, str(GENERATOR), str(self.dir)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in [*self.ICONS.values(), "seringue-picture.xpm"]:
            with self.subTest(name):
                self.assertEqual((self.dir / name).read_bytes(),
                                 (ASSETS / name).read_bytes(),
                                 "re-run assets/draw_artwork.py and commit its output")


if __name__ == "__main__":
    unittest.main()
