#!/usr/bin/env python3
"""Writes the two tiny TrueType seeds of the font fuzz target: tests/fuzz/seeds/font/Tiny.ttf (short loca,
format 4 character map in use) and TinyLong.ttf (long loca, format 12 character map in use).

Each holds every table the font check and the rasteriser follow, in a file of about a kilobyte, so the fuzzer
mutates what the loader reads instead of hundreds of kilobytes of outlines:
  glyph 0  .notdef, a box with a square hole (what codes outside the font bake as)
  glyph 1  space, no outline
  glyph 2  'A' and 'b', a triangle with a curved side (off-curve points, repeated flags)
  glyph 3  'B' and 'a', a box (flags with the "same as before" bits)
  glyph 4  'C', a composite of glyphs 2 and 3 (16-bit offsets with a scale, 8-bit offsets with a 2 x 2 matrix)
  glyph 5  'D', a composite of the composite 4, moved (hmtx gives it only its side bearing)
The character map holds a format 4 subtable (segments by delta and by glyph array) and a format 12 one; the
rasteriser reads the last Unicode subtable listed, so the two files list them in opposite orders. A format 0
kern table holds three pairs. Python's standard library only; the output is the same on every run.

Usage: tools/fuzzseeds/make_font_seeds.py [output folder]   (default tests/fuzz/seeds/font)
"""

import os
import struct
import sys

UNITS_PER_EM = 1000
ASCENT, DESCENT, LINE_GAP = 800, -200, 90

# Simple glyphs: contours of (x, y, on_curve).
NOTDEF = [
    [(50, 0, True), (50, 700, True), (450, 700, True), (450, 0, True)],
    [(120, 70, True), (380, 70, True), (380, 630, True), (120, 630, True)],
]
TRIANGLE = [
    [(20, 0, True), (300, 700, True), (420, 420, False), (580, 0, True), (400, 60, False), (200, 60, False)],
]
BOX = [
    [(60, 0, True), (60, 600, True), (540, 600, True), (540, 0, True)],
]

# Composite parts: (glyph, flags, arguments, transform values in 2.14).
ARG_WORDS, XY_VALUES, ROUND_XY, SCALE, MORE, XY_SCALE, TWO_BY_TWO = 1, 2, 4, 8, 32, 64, 128
COMPOSITE = [
    (2, ARG_WORDS | XY_VALUES | SCALE, (-300, 40), (0.5,)),
    (3, XY_VALUES | ROUND_XY | TWO_BY_TWO, (100, -20), (0.75, 0.125, 0.0, 0.5)),
]
NESTED = [
    (4, XY_VALUES | XY_SCALE, (30, 10), (1.0, 0.875)),
]

SIMPLE = {"notdef": NOTDEF, "triangle": TRIANGLE, "box": BOX}
PARTS = {"composite": COMPOSITE, "nested": NESTED}

# name: (glyph kind, advance, left side bearing)
GLYPHS = [
    ("notdef", 500, 50),
    ("space", 260, 0),
    ("triangle", 600, 20),
    ("box", 600, 60),
    ("composite", 700, 0),
    ("nested", 700, 0),  # past the long metrics: its advance is the last long one
]
LONG_METRICS = 5

# code -> glyph
CODES = {32: 1, 65: 2, 66: 3, 67: 4, 68: 5, 97: 3, 98: 2}
KERN_PAIRS = {(2, 3): -40, (3, 2): -25, (4, 2): 30}


def f2dot14(value):
    return int(round(value * 16384)) & 0xFFFF


def simple_glyph(contours):
    points = [p for contour in contours for p in contour]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for contour in contours:
        end += len(contour)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions

    flags, xdata, ydata = [], b"", b""
    px = py = 0
    for x, y, on in points:
        flag = 1 if on else 0
        for delta, short_bit, same_bit, axis in ((x - px, 2, 16, "x"), (y - py, 4, 32, "y")):
            if delta == 0:
                flag |= same_bit
            elif -255 <= delta <= 255:
                flag |= short_bit
                if delta > 0:
                    flag |= same_bit
                data = struct.pack(">B", abs(delta))
            else:
                data = struct.pack(">h", delta)
            if delta != 0:
                if axis == "x":
                    xdata += data
                else:
                    ydata += data
        flags.append(flag)
        px, py = x, y

    # Runs of one flag use the repeat bit.
    packed = b""
    i = 0
    while i < len(flags):
        run = 1
        while i + run < len(flags) and flags[i + run] == flags[i] and run < 256:
            run += 1
        if run > 1:
            packed += struct.pack(">BB", flags[i] | 8, run - 1)
        else:
            packed += struct.pack(">B", flags[i])
        i += run
    return out + packed + xdata + ydata


def outline_points(glyph):
    """The points of glyph `glyph` as a renderer places them (2 x 2 matrix, then the offset)."""
    kind = GLYPHS[glyph][0]
    if kind in SIMPLE:
        return [(x, y) for contour in SIMPLE[kind] for x, y, _ in contour]
    points = []
    for part, _, (dx, dy), transform in PARTS[kind]:
        if len(transform) == 1:
            a, b, c, d = transform[0], 0.0, 0.0, transform[0]
        elif len(transform) == 2:
            a, b, c, d = transform[0], 0.0, 0.0, transform[1]
        else:
            a, b, c, d = transform
        points += [(a * x + c * y + dx, b * x + d * y + dy) for x, y in outline_points(part)]
    return points


def composite_glyph(glyph):
    parts = PARTS[GLYPHS[glyph][0]]
    points = outline_points(glyph)
    box = (
        int(min(x for x, _ in points) // 1),
        int(min(y for _, y in points) // 1),
        -int(-max(x for x, _ in points) // 1),
        -int(-max(y for _, y in points) // 1),
    )
    out = struct.pack(">hhhhh", -1, *box)
    for index, (glyph, flags, args, transform) in enumerate(parts):
        if index + 1 < len(parts):
            flags |= MORE
        out += struct.pack(">HH", flags, glyph)
        out += struct.pack(">hh" if flags & ARG_WORDS else ">bb", *args)
        out += b"".join(struct.pack(">H", f2dot14(v)) for v in transform)
    return out


def glyph_data():
    kinds = {
        "notdef": simple_glyph(NOTDEF),
        "space": b"",
        "triangle": simple_glyph(TRIANGLE),
        "box": simple_glyph(BOX),
        "composite": composite_glyph(4),
        "nested": composite_glyph(5),
    }
    return [kinds[kind] for kind, _, _ in GLYPHS]


def font_box():
    points = [p for glyph in range(len(GLYPHS)) if GLYPHS[glyph][0] != "space" for p in outline_points(glyph)]
    return (
        int(min(x for x, _ in points) // 1),
        int(min(y for _, y in points) // 1),
        -int(-max(x for x, _ in points) // 1),
        -int(-max(y for _, y in points) // 1),
    )


def glyf_and_loca(long_format):
    align = 4 if long_format else 2
    glyf, offsets = b"", [0]
    for data in glyph_data():
        glyf += data + b"\0" * (-len(data) % align)
        offsets.append(len(glyf))
    if long_format:
        loca = b"".join(struct.pack(">I", o) for o in offsets)
    else:
        loca = b"".join(struct.pack(">H", o // 2) for o in offsets)
    return glyf, loca


def search_fields(count, unit):
    power = 1
    selector = 0
    while power * 2 <= count:
        power *= 2
        selector += 1
    return power * unit, selector, (count - power) * unit


def cmap_format4():
    # (start, end, delta or None for the glyph array)
    segments = [(32, 32, 1 - 32), (65, 68, 2 - 65), (97, 98, None), (0xFFFF, 0xFFFF, 1)]
    count = len(segments)
    array = []
    ends = starts = deltas = ranges = b""
    for i, (start, end, delta) in enumerate(segments):
        ends += struct.pack(">H", end)
        starts += struct.pack(">H", start)
        if delta is None:
            # The range offset counts from its own place in the idRangeOffset array to the glyph ids.
            ranges += struct.pack(">H", 2 * (count - i + len(array)))
            deltas += struct.pack(">h", 0)
            array += [CODES[c] for c in range(start, end + 1)]
        else:
            ranges += struct.pack(">H", 0)
            deltas += struct.pack(">H", delta & 0xFFFF)
    search, selector, shift = search_fields(count, 2)
    body = struct.pack(">HHHH", count * 2, search, selector, shift)
    body += ends + struct.pack(">H", 0) + starts + deltas + ranges
    body += b"".join(struct.pack(">H", g) for g in array)
    return struct.pack(">HHH", 4, 6 + len(body), 0) + body


def cmap_format12():
    groups = []
    for code in sorted(CODES):
        glyph = CODES[code]
        if groups and groups[-1][1] == code - 1 and groups[-1][2] + (code - groups[-1][0]) == glyph:
            groups[-1][1] = code
        else:
            groups.append([code, code, glyph])
    body = b"".join(struct.pack(">III", *g) for g in groups)
    return struct.pack(">HHIII", 12, 0, 16 + len(body), 0, len(groups)) + body


def cmap(format12_last):
    four, twelve = cmap_format4(), cmap_format12()
    # (platform, encoding, subtable)
    records = [(3, 1, four), (3, 10, twelve)] if format12_last else [(3, 10, twelve), (3, 1, four)]
    out = struct.pack(">HH", 0, len(records))
    offset = 4 + 8 * len(records)
    tables = b""
    for platform, encoding, table in records:
        out += struct.pack(">HHI", platform, encoding, offset + len(tables))
        tables += table
    return out + tables


def kern():
    pairs = sorted(KERN_PAIRS.items())
    search, selector, shift = search_fields(len(pairs), 6)
    sub = struct.pack(">HHHH", len(pairs), search, selector, shift)
    sub += b"".join(struct.pack(">HHh", left, right, value) for (left, right), value in pairs)
    # Subtable version 0, coverage 1: horizontal kerning, format 0.
    sub = struct.pack(">HHH", 0, 6 + len(sub), 1) + sub
    return struct.pack(">HH", 0, 1) + sub


def head(long_format, box):
    return struct.pack(
        ">IIIIHHqqhhhhHHhhh",
        0x00010000,  # version
        0x00010000,  # font revision
        0,  # checksum adjustment, filled in when the file is put together
        0x5F0F3CF5,  # magic
        0x000B,  # flags: baseline at 0, left side bearing at 0, integer scaling
        UNITS_PER_EM,
        0,  # created (a fixed date keeps the output the same on every run)
        0,  # modified
        *box,
        0,  # mac style
        8,  # smallest readable size in pixels
        2,  # font direction hint
        1 if long_format else 0,
        0,  # glyph data format
    )


def hhea(box):
    advances = [advance for _, advance, _ in GLYPHS]
    return struct.pack(
        ">IhhhHhhhhhhhhhhhH",
        0x00010000,
        ASCENT,
        DESCENT,
        LINE_GAP,
        max(advances),
        min(lsb for _, _, lsb in GLYPHS),
        0,  # min right side bearing
        box[2],  # x max extent
        1,  # caret slope rise
        0,  # caret slope run
        0,  # caret offset
        0,
        0,
        0,
        0,
        0,  # metric data format
        LONG_METRICS,
    )


def hmtx():
    out = b""
    for index, (_, advance, lsb) in enumerate(GLYPHS):
        out += struct.pack(">Hh", advance, lsb) if index < LONG_METRICS else struct.pack(">h", lsb)
    return out


def maxp():
    most_points = max(sum(len(c) for c in g) for g in (NOTDEF, TRIANGLE, BOX))
    most_contours = max(len(g) for g in (NOTDEF, TRIANGLE, BOX))
    return struct.pack(
        ">IHHHHHHHHHHHHHH", 0x00010000, len(GLYPHS), most_points, most_contours, 10, 2, 2, 0, 0, 0, 0, 0, 0, 2, 2
    )


def name():
    strings = [(1, "Tiny Seed"), (2, "Regular"), (4, "Tiny Seed")]
    records, storage = b"", b""
    for name_id, text in strings:
        data = text.encode("utf-16-be")
        records += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(data), len(storage))
        storage += data
    return struct.pack(">HHH", 0, len(strings), 6 + len(records)) + records + storage


def post():
    # Version 3: no glyph names.
    return struct.pack(">IihhIIIII", 0x00030000, 0, -75, 50, 0, 0, 0, 0, 0)


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def font(long_format):
    box = font_box()
    glyf, loca = glyf_and_loca(long_format)
    tables = {
        "cmap": cmap(format12_last=long_format),
        "glyf": glyf,
        "head": head(long_format, box),
        "hhea": hhea(box),
        "hmtx": hmtx(),
        "kern": kern(),
        "loca": loca,
        "maxp": maxp(),
        "name": name(),
        "post": post(),
    }
    tags = sorted(tables)
    search, selector, shift = search_fields(len(tags), 16)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), search, selector, shift)
    offset = 12 + 16 * len(tags)
    body = b""
    head_at = 0
    for tag in tags:
        data = tables[tag]
        if tag == "head":
            head_at = offset + len(body)
        out += struct.pack(">4sIII", tag.encode("ascii"), checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = bytearray(out + body)
    struct.pack_into(">I", whole, head_at + 8, (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF)
    return bytes(whole)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests", "fuzz", "seeds", "font")
    os.makedirs(folder, exist_ok=True)
    for file_name, long_format in (("Tiny.ttf", False), ("TinyLong.ttf", True)):
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(font(long_format))


if __name__ == "__main__":
    main()
