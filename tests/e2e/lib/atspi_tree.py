"""What the end-to-end accessibility checks share: the volume's texts as written (reading order)
and walking the reader's tree on the AT-SPI bus."""
import re
import time

import pyatspi


def volume_source(volume, number):
    """Article `number`'s items (kind, text), markup stripped, in reading order, and its links
    (target, caption)."""
    items, links = [], []
    with open(f"{volume}/{number:02d}.txt", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            m = re.match(r"@link (\d+) (.*)", line)
            if m:
                links.append((int(m.group(1)), m.group(2)))
            m = re.match(r"@(\w+) ?(.*)", line)
            items.append((m.group(1), m.group(2)) if m else ("", line))
    return items, links


def find(root, predicate, depth=0):
    """The first object under `root` (itself included) that `predicate` holds for, or None."""
    if predicate(root):
        return root
    if depth > 12:
        return None
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        hit = find(child, predicate, depth + 1) if child is not None else None
        if hit is not None:
            return hit
    return None


def find_all(root, predicate, out=None, depth=0):
    out = [] if out is None else out
    if predicate(root):
        out.append(root)
    if depth <= 12:
        for i in range(root.childCount):
            child = root.getChildAtIndex(i)
            if child is not None:
                find_all(child, predicate, out, depth + 1)
    return out


def reader_app(seconds=10):
    """The reader's application object, waited for; None when it does not come."""
    desktop = pyatspi.Registry.getDesktop(0)
    end = time.time() + seconds
    while True:
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            if a is not None and a.name == "Tavrel - 33":
                return a
        if time.time() >= end:
            return None
        time.sleep(0.1)
