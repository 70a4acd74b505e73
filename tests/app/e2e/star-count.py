#!/usr/bin/env python3
"""Reads the default cartridge's star count off a screen shot.

    star-count.py FONT8_H IMAGE

The count is the three digits after "CATCH STARS: " on the cartridge's first
help line, drawn in its 8 by 8 font (roms/include/font8.h). The line is found
by its text, so the picture may sit anywhere in the shot. Prints the three
digits ("?" for a cell that is no digit), or "none" and exits 1 without the
line. Pixels brighter than the sky and the ground count as lit.
"""
import re
import subprocess
import sys

PREFIX = "CATCH STARS: "


def read_font(path):
    glyphs, code = {}, None
    for line in open(path):
        m = re.match(r"\s*; (\d+) ", line)
        if m:
            code = int(m.group(1))
            glyphs[code] = []
            continue
        m = re.match(r"\s*\.byte %([01]{8})", line)
        if m and code is not None:
            glyphs[code].append(int(m.group(1), 2))
    return glyphs


def main():
    glyphs = read_font(sys.argv[1])
    ppm = subprocess.run(["convert", sys.argv[2], "ppm:-"], capture_output=True, check=True).stdout
    _, w, h, _, data = ppm.split(maxsplit=4)
    w, h = int(w), int(h)

    def cell(x0, y0):
        rows = []
        for r in range(8):
            bits = 0
            for c in range(8):
                i = 3 * ((y0 + r) * w + x0 + c)
                if data[i] + data[i + 1] + data[i + 2] > 400:
                    bits |= 0x80 >> c
            rows.append(bits)
        return rows

    want = [glyphs[ord(ch)] for ch in PREFIX]
    for y0 in range(h - 8):
        for x0 in range(w - 8 * (len(PREFIX) + 3)):
            if cell(x0, y0) != want[0]:
                continue
            if all(cell(x0 + 8 * i, y0) == want[i] for i in range(len(PREFIX))):
                digits = ""
                for i in range(3):
                    g = cell(x0 + 8 * (len(PREFIX) + i), y0)
                    found = [chr(c) for c in range(48, 58) if glyphs[c] == g]
                    digits += found[0] if found else "?"
                print(digits)
                return 0
    print("none")
    return 1


if __name__ == "__main__":
    sys.exit(main())
