#!/usr/bin/env python3
"""Which end of the menu bar holds its titles, from a screenshot of the main window.

    menu_side.py SCREENSHOT.ppm ROWS

Counts the dark (text) pixels in the window's top ROWS rows, in its left and its right half, and
prints "left", "right" or "none": the side that holds them all.
"""
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6" and parts[3] == b"255", parts[:4]
    w, h, pix = int(parts[1]), int(parts[2]), parts[4]
    rows = min(h, int(sys.argv[2]))
    left = right = 0
    for y in range(rows):
        for x in range(w):
            r, g, b = pix[(y * w + x) * 3:(y * w + x) * 3 + 3]
            if r + g + b < 300:
                if x < w // 2:
                    left += 1
                else:
                    right += 1
    print("left" if left and not right else "right" if right and not left else
          "none" if not left and not right else f"both ({left} left, {right} right)")


if __name__ == "__main__":
    main()
