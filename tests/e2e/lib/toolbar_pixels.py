#!/usr/bin/env python3
"""Finds the toolbar's seven images in a screenshot, pixel for pixel as they were drawn.

    toolbar_pixels.py SCREENSHOT.ppm STRIP.xpm

SCREENSHOT is a binary PPM (P6) of the main window; STRIP one of src/resources/toolbar<N>.xpm
(seven N x N images a row, the light toolbar's row first). Every opaque pixel of each image of
the light row must be found unchanged, at one place in the window's top 200 pixels: a resampled
image (a 16-pixel one scaled to 24, or doubled to 32) has blended or doubled pixels and is not
found. Prints, for each image, where it was found and the number of distinct colours in its box
on screen beside the number drawn; exits 1 when an image is missing.
"""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    w, h = int(fields[1]), int(fields[2])
    pix = data[pos + 1:pos + 1 + w * h * 3]
    return w, h, pix


def read_xpm(path):
    lines = [l.strip().rstrip(",").strip('"') for l in open(path) if l.strip().startswith('"')]
    w, h, n, cpp = (int(v) for v in lines[0].split())
    colours = {}
    for line in lines[1:1 + n]:
        key, value = line[:cpp], line[cpp:].split()[-1]
        colours[key] = None if value == "None" else bytes.fromhex(value[1:])
    rows = [[colours[r[i:i + cpp]] for i in range(0, w * cpp, cpp)] for r in lines[1 + n:1 + n + h]]
    return w, h, rows


def main():
    sw, sh, screen = read_ppm(sys.argv[1])
    w, h, rows = read_xpm(sys.argv[2])
    size = h // 2
    missing = 0
    top = min(sh, 200)
    for image in range(w // size):
        opaque = [(x, y, rows[y][image * size + x]) for y in range(size) for x in range(size)
                  if rows[y][image * size + x] is not None]
        ax, ay, anchor = opaque[len(opaque) // 2]
        found = None
        for oy in range(0, top - size + 1):
            for ox in range(0, sw - size + 1):
                p = ((oy + ay) * sw + ox + ax) * 3
                if screen[p:p + 3] != anchor:
                    continue
                if all(screen[((oy + y) * sw + ox + x) * 3:((oy + y) * sw + ox + x) * 3 + 3] == c
                       for x, y, c in opaque):
                    found = (ox, oy)
                    break
            if found:
                break
        drawn = len({c for _, _, c in opaque})
        if found is None:
            print(f"image {image} ({size} px): not found as drawn ({drawn} colours drawn)")
            missing += 1
            continue
        ox, oy = found
        shown = {screen[((oy + y) * sw + ox + x) * 3:((oy + y) * sw + ox + x) * 3 + 3]
                 for y in range(size) for x in range(size)}
        print(f"image {image} ({size} px): at {ox},{oy}; {len(shown)} colours on screen, {drawn} drawn")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
