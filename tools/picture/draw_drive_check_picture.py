#!/usr/bin/env python3
"""Draws the drive-check dialog's picture and writes it as resource data.

The picture is 256 x 124 pels: a hard disk seen from above (platter, tracks,
the head arm over a track) beside a diskette, on a dark blue ground. It is
written in two forms, 16 colours with its own palette (4 bits a pel) and
black and white (1 bit a pel), rows bottom-up as bitmaps keep them. The build
runs it to write the program's source of the picture:

    tools/picture/draw_drive_check_picture.py OUTPUT.cpp   (or to stdout)
"""
import math
import sys

W, H = 256, 124

PALETTE = [
    (0x00, 0x00, 0x00),  # 0 black
    (0x10, 0x18, 0x50),  # 1 ground, dark blue
    (0x20, 0x30, 0x80),  # 2 ground, lighter blue
    (0x80, 0x80, 0x88),  # 3 platter grey
    (0xB0, 0xB0, 0xB8),  # 4 platter light
    (0xE0, 0xE0, 0xE8),  # 5 platter shine
    (0x50, 0x50, 0x58),  # 6 case dark grey
    (0xC0, 0x20, 0x20),  # 7 head arm red
    (0xF0, 0xD0, 0x30),  # 8 head yellow
    (0x30, 0x30, 0x30),  # 9 diskette body
    (0x90, 0x98, 0xA8),  # 10 diskette shutter
    (0xF0, 0xF0, 0xF0),  # 11 label white
    (0x30, 0xA0, 0x40),  # 12 track marks green
    (0x60, 0x60, 0x68),  # 13 spindle
    (0x40, 0x70, 0xC0),  # 14 label stripe blue
    (0xFF, 0xFF, 0xFF),  # 15 white
]


def draw():
    pel = [[1] * W for _ in range(H)]  # pel[y][x], y = 0 at the top
    # Ground: two blues in soft bands.
    for y in range(H):
        for x in range(W):
            if (x + 2 * y) % 24 < 12 and y > H // 2:
                pel[y][x] = 2
    # The drive case.
    for y in range(8, 116):
        for x in range(8, 140):
            pel[y][x] = 6
    # The platter, tracks and spindle.
    cx, cy, r = 74, 62, 50
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                colour = 3 if int(d) % 6 else 4
                if (x - cx) < 0 and (y - cy) < 0 and d > r * 0.55 and d < r * 0.8:
                    colour = 5
                if d < 9:
                    colour = 13
                pel[y][x] = colour
    # A bad track marked in green on the outer ring.
    for a in range(0, 360, 2):
        t = math.radians(a)
        for dr in (43, 44):
            x, y = int(cx + dr * math.cos(t)), int(cy + dr * math.sin(t))
            if 200 <= a <= 260:
                pel[y][x] = 12
    # The head arm from the corner to a track, and its head.
    ax, ay, hx, hy = 132, 108, 96, 34
    steps = 120
    for i in range(steps + 1):
        x = ax + (hx - ax) * i / steps
        y = ay + (hy - ay) * i / steps
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                pel[int(y) + dy][int(x) + dx] = 7
    for dx in range(-4, 5):
        for dy in range(-3, 4):
            pel[hy + dy][hx + dx] = 8
    # The diskette.
    for y in range(22, 104):
        for x in range(164, 246):
            pel[y][x] = 9
    for y in range(22, 50):
        for x in range(186, 226):
            pel[y][x] = 10
    for y in range(28, 46):
        for x in range(210, 218):
            pel[y][x] = 9
    for y in range(62, 100):
        for x in range(172, 238):
            pel[y][x] = 11
    for y in range(62, 68):
        for x in range(172, 238):
            pel[y][x] = 14
    for y in (76, 84, 92):
        for x in range(178, 232):
            pel[y][x] = 2
    return pel


def rows_bottom_up(pel):
    return [pel[H - 1 - y] for y in range(H)]


def colour_bytes(pel):
    out = []
    for row in rows_bottom_up(pel):
        for x in range(0, W, 2):
            out.append((row[x] << 4) | row[x + 1])
    return out


def mono_bytes(pel):
    # A pel is white (1) when its colour is light enough.
    out = []
    for row in rows_bottom_up(pel):
        for x in range(0, W, 8):
            byte = 0
            for bit in range(8):
                r, g, b = PALETTE[row[x + bit]]
                if r * 30 + g * 59 + b * 11 > 100 * 110:
                    byte |= 0x80 >> bit
            out.append(byte)
    return out


def emit(name, data):
    lines = [f"const unsigned char {name}[] = {{"]
    for i in range(0, len(data), 24):
        lines.append("    " + ", ".join(f"0x{b:02X}" for b in data[i:i + 24]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    pel = draw()
    lines = [
        "// The drive-check dialog's picture, 256 x 124 pels, in 16 colours and in",
        "// black and white. Written by tools/picture/draw_drive_check_picture.py.",
        '#include "resources/drive_check_picture.h"',
        "",
        "namespace kelvor {",
        "",
        "const unsigned char driveCheckPalette[16][3] = {",
    ]
    for r, g, b in PALETTE:
        lines.append(f"    {{0x{r:02X}, 0x{g:02X}, 0x{b:02X}}},")
    lines += [
        "};",
        "",
        emit("driveCheckPictureColour", colour_bytes(pel)),
        "",
        emit("driveCheckPictureMono", mono_bytes(pel)),
        "",
        "}  // namespace kelvor",
    ]
    text = "\n".join(lines) + "\n"
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


main()
