"""Presses the reader's keys and checks what Orca spoke, from Orca's debug file.

Usage: orca_check.py VOLUME-DIR WINDOW-ID ORCA-DEBUG-FILE. The reader shows article 5 of the
shipped volume; the expected texts come from the volume's sources (reading order) and, for what
depends on the layout (the lines on screen), from the reader's own text object on the AT-SPI bus.
Every check waits for the speech it expects, so a slow machine only makes the test slower. Exits
non-zero at the first failed check, with what Orca said since the keys were pressed.
"""
import re
import subprocess
import sys
import time

import pyatspi

from atspi_tree import find, reader_app, volume_source

VOLUME, WINDOW, SPOKEN = sys.argv[1], sys.argv[2], sys.argv[3]
RECORD = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ", re.M)
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{.*|\[\{.*)?\s*\Z", re.S)


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def ok(message):
    print("ok:", message)


def spoken():
    """Every utterance so far, in order."""
    with open(SPOKEN, encoding="utf-8", errors="replace") as f:
        log = f.read()
    out = []
    for record in RECORD.split(log):
        m = UTTERANCE.search(record)
        if m and "SPEECH OUTPUT: '" in record:
            out.append(m.group(1))
    return out


def plain(s):
    """An utterance or text as compared: without the spaces around and the full stop Orca adds."""
    return s.strip().rstrip(".").strip()


def same(a, b):
    return plain(a) == plain(b)


def said(keys, expected, what, seconds=30, mark=None):
    """Presses `keys` (a list of key names, or a function that types; none: only listens) and
    waits until `expected` holds for the utterances
    since (or since utterance `mark`); then lets the rest of the answer arrive. Returns them."""
    mark = len(spoken()) if mark is None else mark
    if callable(keys):
        keys()
    elif keys:
        subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True)
    end = time.time() + seconds
    while time.time() < end:
        new = spoken()[mark:]
        if expected(new):
            time.sleep(0.5)
            return spoken()[mark:]
        time.sleep(0.1)
    fail(f"{what}: Orca said {spoken()[mark:]!r}")


def said_line(keys, line, what):
    return said(keys, lambda new: any(same(u, line) for u in new), f"{what} ({line.strip()!r})")


# ---- the volume's texts ------------------------------------------------------------------------

def source(number):
    """The article's items (kind, text) in reading order, markup stripped."""
    return volume_source(VOLUME, number)[0]


def title_of(number):
    return next(text for kind, text in source(number) if kind == "title")


# ---- the reader on the bus ---------------------------------------------------------------------

def app():
    a = reader_app()
    if a is None:
        fail("the reader is not on the accessibility bus")
    return a


def article():
    """The shown article: the focused multi-line text."""
    hit = find(app(), lambda a: a.getRole() == pyatspi.ROLE_TEXT and
               a.getState().contains(pyatspi.STATE_MULTI_LINE) and
               a.getState().contains(pyatspi.STATE_FOCUSED))
    if hit is None:
        fail("no focused article text")
    return hit


def line_at(text, offset):
    return text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)


def caret_line():
    t = article().queryText()
    return line_at(t, t.caretOffset)[0]


def shown_lines():
    """The article's lines drawn inside its area, from the first, top to bottom."""
    doc = article()
    box = doc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    t = doc.queryText()
    lines, offset = [], 0
    while offset < t.characterCount:
        text, start, end = line_at(t, offset)
        x, y, w, h = t.getRangeExtents(start, max(start + 1, end - 1), pyatspi.DESKTOP_COORDS)
        if text.strip() and y >= box.y and y + h <= box.y + box.height:
            lines.append((text, y))
        offset = max(end, offset + 1)
    return lines


# ---- the main window ---------------------------------------------------------------------------

def main_window():
    title5, subtitle5 = title_of(5), next(t for k, t in source(5) if k == "subtitle")
    body5 = next(t for k, t in source(5) if k == "")

    said(None, lambda new: any(u.startswith(f"{title5} read only text") for u in new) and
         same(new[-1], title5), "start: the article's title and its first line", mark=0)
    ok("start: the title and the first line")

    said_line(["Down"], subtitle5, "Down: the next line")
    new = said(["Down"], lambda new: any(body5.startswith(u.strip()) and u.strip() for u in new),
               "Down: the body's first line")
    line = next(u for u in new if u.strip() and body5.startswith(u.strip()))
    if same(line, body5):
        fail(f"Down spoke the whole paragraph, not a line: {line!r}")
    if not same(line, caret_line()):
        fail(f"Down spoke {line!r}, the caret is on {caret_line()!r}")
    said_line(["Up"], subtitle5, "Up: the line before")
    ok("Down and Up: one line each, the lines on screen")

    new = said(["Next"], lambda new: any(u.strip() for u in new), "Page Down")
    lines = shown_lines()
    if not lines:
        fail("no line is shown")
    if not any(same(u, lines[0][0]) for u in new):
        fail(f"Page Down: Orca said {new!r}, the page's first line is {lines[0][0]!r}")
    if not same(caret_line(), lines[0][0]):
        fail(f"after Page Down the caret is on {caret_line()!r}, the first shown is {lines[0][0]!r}")
    ok(f"Page Down: the page's first line ({len(lines)} shown)")

    # Flat review (the desktop layout's keypad): the current line, then every next one shown.
    said_line(["KP_Up"], lines[0][0], "flat review: the current line")
    for text, _ in lines[1:]:
        said_line(["KP_Prior"], text, "flat review: the next line shown")
    ok(f"flat review: all {len(lines)} lines shown, in order")
    subprocess.run(["xdotool", "key", "KP_Subtract"], check=True)  # leave flat review


def switches():
    for key, number in (("Right", 6), ("Right", 7), ("Left", 6)):
        title = title_of(number)
        said([key], lambda new: any(u.startswith(f"{title} read only text") for u in new) and
             same(new[-1], title), f"{key}: article {number} announced")
    said(["ctrl+t"], lambda new: any("read only text" in u for u in new),
         "Ctrl+T: this week's article announced")
    ok("Right, Left, Ctrl+T: every switch announces the title and first line")



# ---- Choose Section ----------------------------------------------------------------------------

def choose_section():
    title5 = title_of(5)
    said(["ctrl+d"], lambda new: any("Choose Section" in u for u in new) and
         any(same(u, title5) for u in new) and any(same(u, "bookmarked") for u in new),
         "Ctrl+D: the dialog and the focused entry, the current article, bookmarked")
    ok("Ctrl+D: the dialog, then the current article's entry, bookmarked")
    said(["shift+Tab"], lambda new: any(u.endswith(" expanded.") for u in new),
               "Shift+Tab: the bookmarks' heading, open")
    said(["shift+Tab"], lambda new: any(u.endswith(" collapsed.") for u in new),
         "Shift+Tab again: round to the last entry, a closed group")
    group = next(u for u in spoken()[::-1] if u.endswith(" collapsed."))[:-len(" collapsed.")]
    said(["space"], lambda new: any(u == f"{group} expanded." for u in new),
         f"Space: the group {group!r} opens")
    said(["Tab"], lambda new: any(plain(u) and "expanded" not in u for u in new),
         "Tab: the group's first entry")
    ok("Tab, Shift+Tab and Space: entries, groups open and closed")
    said(["Escape"], lambda new: any("read only text" in u for u in new),
         "Esc: back to the article")
    ok("Esc: back to the article, announced")



# ---- Search ------------------------------------------------------------------------------------

def type_keys(text):
    subprocess.run(["xdotool", "type", "--delay", "200", text], check=True)


def search():
    said(["ctrl+w"], lambda new: any(plain(u) == "Search text" for u in new),
         "Ctrl+W: the box named Search")
    # The Latin keys of the Israeli layout: t is alef, c is bet.
    for key, letter in (("t", "\u05d0"), ("c", "\u05d1")):
        said(lambda: type_keys(key), lambda new: letter in new,
             f"typing {key}: the letter {letter!r}, not the key")
    said(["BackSpace"], lambda new: "\u05d1" in new, "BackSpace: the letter removed")
    said(["BackSpace"], lambda new: "\u05d0" in new, "BackSpace again: the other letter")
    ok("the box named Search; typing speaks the Hebrew letter, BackSpace the letter removed")
    # "sdk" types the word for banner, found in articles 5 and 6.
    mark = len(spoken())
    type_keys("sdk")
    titles = (title_of(5), title_of(6))
    said(["Return"], lambda new: any(u.startswith(tuple(f"{t} read only text" for t in titles))
                                           for u in new) and
               any("\u05d3\u05d2\u05dc" in u for u in new),
               "Enter: the match's article and line", mark=mark)
    ok("a match: the article's title and the line of the match")
    said(["ctrl+w"], lambda new: any(plain(u) == "Search text" for u in new), "Ctrl+W again")
    type_keys("qqqqqz")  # a pattern that is nowhere
    said(["Return"], lambda new: any(plain(u) == "Not Found!" for u in new), "Not Found!")
    said(["Return"], lambda new: any(plain(u) == "Search text" for u in new),
         "the message closed: the box again")
    said(["Escape"], lambda new: any("read only text" in u for u in new),
         "Esc: back to the article")
    ok("Not Found!, the box again, Esc back to the article")



# ---- Choose Font, About, Page Setup ------------------------------------------------------------

def tab_through(names, what):
    """Tab from control to control: each speaks the name given, in order."""
    for name in names:
        said(["Tab"], lambda new: any(plain(u).startswith(name) for u in new), f"{what}: {name}")


def dialogs():
    said(["ctrl+f"], lambda new: any("Choose Font" in u for u in new) and
         any(plain(u) == "Font" for u in new) and any(plain(u) == "DejaVu Sans" for u in new),
         "Ctrl+F: the dialog, the list named Font and its current face")
    said(["Down"], lambda new: any(plain(u).startswith("DejaVu Sans ") for u in new),
         "Down in the list: the next face")
    said(["shift+Tab"], lambda new: any(plain(u) == "Cancel push button" for u in new),
         "Shift+Tab: Cancel")
    letters = "".join(chr(0x5D0 + i) for i in range(27))
    tab_through(["Font", "Size", "224", "Preview read only text"], "Choose Font")
    if not any(plain(u) == letters for u in spoken()[-3:]):
        fail(f"the preview did not speak its letters: {spoken()[-3:]!r}")
    said(["Escape"], lambda new: any("read only text" in u for u in new), "Esc: the article")
    ok("Choose Font: the lists, the letter base, the preview's letters and the buttons")

    said(["F1"], lambda new: any("Version 1.84a" in u for u in new) and
         any(u.startswith("https://") for u in new), "F1: the About box's texts and its link")
    said(["Escape"], lambda new: any("read only text" in u for u in new), "Esc: the article")
    ok("About: its texts and its link")

    said(["ctrl+p"], lambda new: any("Page Setup" in u for u in new) and
         any(plain(u).startswith("Printer:") for u in new), "Ctrl+P: Page Setup, its printer")
    tab_through(["PDF file:", "Browse...", "Paper:", "Left margin", "Top margin", "Right margin",
                 "Bottom margin", "OK", "Cancel"], "Page Setup")
    said(["Escape"], lambda new: any("read only text" in u for u in new), "Esc: the article")
    ok("Page Setup: every control named")


main_window()
choose_section()
search()
dialogs()
switches()
