#!/usr/bin/env python3
"""Draws seringue's artwork and writes it as XPM source files.

    python3 assets/draw_artwork.py [OUTPUT_DIR]

OUTPUT_DIR defaults to the directory holding this script, so the committed
assets/*.xpm are exactly what a plain run writes.

The icons are pixel art on a fixed 16-colour palette (a Windows 4-bit icon
holds no more): a glass jar with a screw lid, filled with green liquid.
Every size has its own hand-tuned proportions, because a plain downscale of
the 48 px drawing turns to mush at 16 px.  From 64 px up the icon is
seringue.svg, the same jar drawn by hand in the same colours: a change to
the jar here belongs there too.  The picture is drawn with shapes
sampled 4x4 per pixel, so it is anti-aliased and needs full colour.
"""

import sys
from dataclasses import dataclass
from pathlib import Path

# Icon palette: XPM character -> colour.  Order is the order written.
ICON_PALETTE = {
    " ": "None",
    "o": "#1E3A34",  # outline, a dark green slate
    "g": "#E4F3F8",  # empty glass
    "s": "#B4D3DE",  # glass in shade (right side)
    "w": "#FFFFFF",  # glass highlight
    "L": "#34A94B",  # liquid
    "D": "#1E7A36",  # liquid in shade
    "S": "#A6EC8E",  # liquid surface
    "h": "#7FD87A",  # highlight seen through the liquid
    "c": "#4F6D8A",  # lid
    "C": "#86A4C0",  # lid, lit edge
    "k": "#34495E",  # lid ridges and shade
    "l": "#FFF6D8",  # label paper
    "t": "#8A8A78",  # label writing
}

# What a highlight or a shade turns each body colour into.
LIT = {"g": "w", "s": "w", "L": "h", "D": "h", "S": "w"}
SHADED = {"g": "s", "L": "D", "S": "L"}


@dataclass(frozen=True)
class JarDesign:
    """Proportions of the jar icon at one size; rows and columns in pixels."""

    size: int
    lid_top: int
    lid_bottom: int
    lid_half_width: int
    ridge_step: int  # spacing of the lid's knurl lines, 0 for none
    body_top: int  # first row of the glass (it starts under the lid)
    half_widths: tuple  # glass half-width, row by row from body_top
    surface_row: int  # row of the liquid's lighter surface line
    meniscus: bool  # lift the surface at the walls (too fussy at 16 px)
    shade_width: int  # interior columns shaded on the right
    highlight_columns: tuple  # offsets from the body's left outline
    highlight_rows: range
    label: tuple  # (left, top, right, bottom) inclusive, or ()
    label_lines: tuple  # (row, first column, last column) of writing
    bubbles: tuple  # (x, y) pixels lit inside the liquid


JAR_48 = JarDesign(
    size=48, lid_top=2, lid_bottom=9, lid_half_width=11, ridge_step=3,
    body_top=8,
    half_widths=(8, 8, 8, 8, 8, 10, 13, 15, 16, 17, 17, 18)
    + (19,) * 22 + (18, 17, 15, 12),
    surface_row=22, meniscus=True, shade_width=3,
    highlight_columns=(3, 4), highlight_rows=range(17, 41),
    label=(13, 28, 34, 38),
    label_lines=((31, 16, 31), (34, 16, 27)),
    bubbles=((33, 25), (34, 24), (30, 26)),
)

JAR_32 = JarDesign(
    size=32, lid_top=2, lid_bottom=7, lid_half_width=7, ridge_step=2,
    body_top=6,
    half_widths=(5, 5, 5, 5, 7, 9, 11, 12) + (13,) * 13 + (12, 11, 9),
    surface_row=15, meniscus=True, shade_width=2,
    highlight_columns=(2, 3), highlight_rows=range(12, 27),
    label=(9, 19, 22, 25),
    label_lines=((21, 11, 20), (23, 11, 17)),
    bubbles=((22, 17), (21, 27)),
)

JAR_16 = JarDesign(
    size=16, lid_top=0, lid_bottom=3, lid_half_width=4, ridge_step=0,
    body_top=3,
    half_widths=(3, 3, 5, 6) + (7,) * 8 + (6,),
    surface_row=7, meniscus=False, shade_width=1,
    highlight_columns=(1,), highlight_rows=range(6, 13),
    label=(), label_lines=(), bubbles=(),
)


def glass_mask(design):
    """The jar's glass as a set of (x, y), symmetric about the centre."""
    centre = design.size // 2
    return {
        (x, design.body_top + row)
        for row, half in enumerate(design.half_widths)
        for x in range(centre - half, centre + half)
    }


def lid_mask(design):
    """The lid: a block whose top corners are cut to round it."""
    centre = design.size // 2
    half = design.lid_half_width
    mask = {
        (x, y)
        for y in range(design.lid_top, design.lid_bottom + 1)
        for x in range(centre - half, centre + half)
    }
    return mask - {(centre - half, design.lid_top),
                   (centre + half - 1, design.lid_top)}


def edge_of(mask):
    """Pixels of the mask that touch the outside: they carry the outline."""
    return {
        (x, y) for (x, y) in mask
        if any(n not in mask for n in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)))
    }


def row_span(mask, y):
    """First and last column of the mask on row y."""
    columns = [x for (x, row) in mask if row == y]
    return min(columns), max(columns)


def paint_glass(grid, design):
    """Outline, empty glass above the liquid, liquid with its surface below."""
    mask = glass_mask(design)
    for (x, y) in mask:
        if y < design.surface_row:
            grid[y][x] = "g"
        elif y == design.surface_row:
            grid[y][x] = "S"
        else:
            grid[y][x] = "L"
    for (x, y) in edge_of(mask):
        grid[y][x] = "o"
    return mask


def paint_meniscus(grid, mask, design):
    """Liquid climbs the glass a little: lift the surface at both walls."""
    if not design.meniscus:
        return
    y = design.surface_row - 1
    left, right = row_span(mask, y)
    grid[y][left + 1] = "S"
    grid[y][right - 1] = "S"


def paint_shade(grid, mask, design):
    """Darken the interior columns next to the right wall."""
    for y in range(design.body_top, design.body_top + len(design.half_widths)):
        _, right = row_span(mask, y)
        for x in range(right - design.shade_width, right):
            grid[y][x] = SHADED.get(grid[y][x], grid[y][x])


def paint_highlight(grid, mask, design):
    """A straight vertical reflection near the left wall, paler through the
    liquid; where the shoulder curves in, it simply ends at the outline."""
    left = min(x for (x, _) in mask)
    for y in design.highlight_rows:
        for offset in design.highlight_columns:
            x = left + offset
            grid[y][x] = LIT.get(grid[y][x], grid[y][x])


def paint_label(grid, design):
    """A paper label with a few lines of writing."""
    if not design.label:
        return
    left, top, right, bottom = design.label
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            grid[y][x] = "l"
    for (y, first, last) in design.label_lines:
        for x in range(first, last + 1):
            grid[y][x] = "t"


def paint_bubbles(grid, design):
    for (x, y) in design.bubbles:
        grid[y][x] = "h"


def paint_lid(grid, design):
    """Screw lid: outlined, lit on the left, shaded right, knurled."""
    mask = lid_mask(design)
    edge = edge_of(mask)
    for (x, y) in mask:
        grid[y][x] = "c"
    for y in range(design.lid_top + 1, design.lid_bottom):
        left, right = row_span(mask, y)
        grid[y][left + 1] = "C"
        grid[y][right - 1] = "k"
        if design.ridge_step:
            for x in range(left + 1 + design.ridge_step, right - 1, design.ridge_step):
                grid[y][x] = "k"
    for (x, y) in edge:
        grid[y][x] = "o"


def draw_jar(design):
    """The icon as XPM pixel rows."""
    grid = [[" "] * design.size for _ in range(design.size)]
    mask = paint_glass(grid, design)
    paint_meniscus(grid, mask, design)
    paint_shade(grid, mask, design)
    paint_highlight(grid, mask, design)
    paint_label(grid, design)
    paint_bubbles(grid, design)
    paint_lid(grid, design)
    return ["".join(row) for row in grid]


# ---------------------------------------------------------------------------
# The picture: shapes are functions (x, y) -> (r, g, b, alpha) or None,
# painted in order over each sub-sample.

PICTURE_WIDTH = 95
PICTURE_HEIGHT = 40
SUBSAMPLES = 4


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    """Blend colour a towards b by t in [0, 1]."""
    t = min(max(t, 0.0), 1.0)
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    dx = max(left + radius - x, 0.0, x - (right - radius))
    dy = max(top + radius - y, 0.0, y - (bottom - radius))
    return dx * dx + dy * dy <= radius * radius


def rounded_rect(box, radius, colour):
    """A filled rounded rectangle; colour is an RGB tuple or a function of y."""
    def shape(x, y):
        if in_rounded_rect(x, y, *box, radius):
            rgb = colour(y) if callable(colour) else colour
            return (*rgb, 1.0)
        return None
    return shape


def vertical_gradient(top, bottom, stops):
    """Colour as a function of y through (position, colour) stops in [0, 1]."""
    def colour(y):
        t = (y - top) / (bottom - top)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if t <= p1:
                return mix(c0, c1, (t - p0) / (p1 - p0))
        return stops[-1][1]
    return colour


def background(x, y):
    """Mint at the top left fading to a soft sky blue at the bottom right."""
    t = (x / PICTURE_WIDTH) * 0.6 + (y / PICTURE_HEIGHT) * 0.4
    return (*mix(hex_rgb("#EFFAF2"), hex_rgb("#B9DEEC"), t), 1.0)


def soft_shadow(cx, cy, rx, ry, strength):
    """An elliptic shadow fading out towards its rim."""
    def shape(x, y):
        d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
        if d >= 1.0:
            return None
        return (*hex_rgb("#6E97A8"), strength * (1.0 - d))
    return shape


def drop(cx, tip_y, bottom_y, radius, colour):
    """A falling drop: round at the bottom, pointed at the top."""
    centre_y = bottom_y - radius

    def shape(x, y):
        if y < tip_y or y > bottom_y:
            return None
        if y >= centre_y:
            inside = (x - cx) ** 2 + (y - centre_y) ** 2 <= radius * radius
        else:
            t = (y - tip_y) / (centre_y - tip_y)
            inside = abs(x - cx) <= radius * t ** 1.4
        return (*colour, 1.0) if inside else None
    return shape


def disc(cx, cy, radius, colour, alpha=1.0):
    def shape(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
            return (*colour, alpha)
        return None
    return shape


def needle(left, right, top, bottom, colour):
    """The needle: a thin rod whose right end is bevelled to a point."""
    bevel = 3.0

    def shape(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return None
        cut = right - bevel * (y - top) / (bottom - top)
        return (*colour, 1.0) if x <= cut else None
    return shape


def hub(left, right, top, bottom, narrow):
    """The barrel's tip, tapering from the barrel to the needle."""
    def shape(x, y):
        if not left <= x <= right:
            return None
        squeeze = narrow * (x - left) / (right - left)
        if top + squeeze <= y <= bottom - squeeze:
            return (*hex_rgb("#4F6D8A"), 1.0)
        return None
    return shape


def graduations(left, right, step, top, colour):
    """Dark ticks along the top of the barrel, every other one longer."""
    ticks = []
    for i, x in enumerate(range(left, right + 1, step)):
        length = 5.0 if i % 2 == 0 else 3.0
        ticks.append(rounded_rect((x, top, x + 0.7, top + length), 0.0, colour))
    return ticks


def bubbles():
    """A few air bubbles rising in the liquid."""
    white = hex_rgb("#FFFFFF")
    return [disc(x, y, r, white, 0.45)
            for (x, y, r) in ((46, 21.5, 1.3), (53, 17, 0.9), (60, 22, 1.0),
                              (64, 16, 0.7))]


def syringe():
    """A syringe lying across the picture, half full of green liquid."""
    outline = hex_rgb("#1E3A34")
    slate = hex_rgb("#4F6D8A")
    light_slate = hex_rgb("#86A4C0")
    glass = vertical_gradient(10, 26, [
        (0.0, hex_rgb("#FFFFFF")), (0.35, hex_rgb("#EAF6FA")),
        (1.0, hex_rgb("#BFD9E3"))])
    liquid = vertical_gradient(10, 26, [
        (0.0, hex_rgb("#A6EC8E")), (0.25, hex_rgb("#4FC05E")),
        (1.0, hex_rgb("#1E7A36"))])
    return [
        soft_shadow(46, 33.5, 40, 3.2, 0.55),
        rounded_rect((3, 7, 8, 29), 1.5, outline),            # thumb rest
        rounded_rect((4, 8, 7, 28), 1.0, slate),
        rounded_rect((7.5, 15, 30, 21), 0.5, outline),        # plunger rod
        rounded_rect((7.5, 16, 30, 20), 0.5, light_slate),
        rounded_rect((19, 5, 24, 31), 1.5, outline),          # finger flange
        rounded_rect((20, 6, 23, 30), 1.0, slate),
        rounded_rect((23, 9, 71, 27), 2.0, outline),          # barrel
        rounded_rect((24, 10, 70, 26), 1.5, glass),
        rounded_rect((34, 10, 70, 26), 1.5, liquid),
        rounded_rect((30, 10, 34.5, 26), 0.5, hex_rgb("#34495E")),  # piston
        *graduations(38, 66, 4, 10, outline),
        rounded_rect((25, 12, 68, 13.2), 0.6, hex_rgb("#FFFFFF")),   # reflection
        hub(70.5, 77, 13, 23, 3.2),
        needle(77, 90, 17.3, 18.7, hex_rgb("#8796A3")),
        *bubbles(),
        drop(89.0, 21.0, 33.0, 3.3, hex_rgb("#34A94B")),
        disc(88.0, 29.0, 1.0, hex_rgb("#FFFFFF"), 0.8),
    ]


def blend(base, paint):
    *rgb, alpha = paint
    return mix(base, rgb, alpha)


def sample(shapes, x, y):
    colour = background(x, y)[:3]
    for shape in shapes:
        paint = shape(x, y)
        if paint is not None:
            colour = blend(colour, paint)
    return colour


def render_pixel(shapes, px, py):
    """Average of SUBSAMPLES x SUBSAMPLES samples spread over the pixel."""
    total = [0.0, 0.0, 0.0]
    for i in range(SUBSAMPLES):
        for j in range(SUBSAMPLES):
            x = px + (i + 0.5) / SUBSAMPLES
            y = py + (j + 0.5) / SUBSAMPLES
            for k, value in enumerate(sample(shapes, x, y)):
                total[k] += value
    count = SUBSAMPLES * SUBSAMPLES
    return "#%02X%02X%02X" % tuple(round(v / count) for v in total)


def draw_picture():
    """The picture as rows of "#RRGGBB" colours."""
    shapes = syringe()
    return [
        [render_pixel(shapes, px, py) for px in range(PICTURE_WIDTH)]
        for py in range(PICTURE_HEIGHT)
    ]


# ---------------------------------------------------------------------------
# XPM output

# Characters for pixel keys: printable, and never '"' or '\' which would
# need escaping inside a C string.
KEY_CHARS = "".join(
    chr(c) for c in range(33, 127) if chr(c) not in '"\\'
)


def xpm_text(name, width, height, colours, rows):
    """XPM3 source; colours maps each key to its colour, in written order."""
    key_length = len(next(iter(colours)))
    lines = [
        "/* XPM */",
        f"static const char* const {name}[] = {{",
        "/* columns rows colors chars-per-pixel */",
        f'"{width} {height} {len(colours)} {key_length}",',
    ]
    lines += [f'"{key} c {colour}",' for key, colour in colours.items()]
    lines.append("/* pixels */")
    lines += [f'"{row}",' for row in rows]
    lines.append("};")
    return "\n".join(lines) + "\n"


def icon_xpm(design):
    rows = draw_jar(design)
    used = set("".join(rows))
    colours = {k: v for k, v in ICON_PALETTE.items() if k in used}
    name = f"seringue_{design.size}_xpm"
    return xpm_text(name, design.size, design.size, colours, rows)


def picture_keys(count):
    """Enough fixed-length keys for count colours."""
    length = 1
    while len(KEY_CHARS) ** length < count:
        length += 1
    keys = [""]
    for _ in range(length):
        keys = [k + c for k in keys for c in KEY_CHARS]
    return keys[:count]


def picture_xpm():
    pixels = draw_picture()
    distinct = sorted({colour for row in pixels for colour in row})
    keys = dict(zip(distinct, picture_keys(len(distinct))))
    rows = ["".join(keys[colour] for colour in row) for row in pixels]
    colours = {key: colour for colour, key in keys.items()}
    return xpm_text("seringue_picture_xpm", PICTURE_WIDTH, PICTURE_HEIGHT,
                    colours, rows)


def main(argv):
    out_dir = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent
    out_dir.mkdir(parents=True, exist_ok=True)
    for design in (JAR_48, JAR_32, JAR_16):
        (out_dir / f"seringue-{design.size}.xpm").write_text(icon_xpm(design))
    (out_dir / "seringue-picture.xpm").write_text(picture_xpm())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
