"""Checks the reader's accessibility tree through AT-SPI, as a screen reader reads it.

Usage: atspi_check.py VOLUME-DIR WINDOW-ID. The reader shows article 5 of the shipped volume; the
expected texts come from the volume's sources, which are written in reading (logical) order.
Keys go to the window with xdotool. Exits non-zero at the first failed check.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_tree import find, find_all, reader_app, volume_source

VOLUME, WINDOW = sys.argv[1], sys.argv[2]
BUTTONS = ["Previous Article", "This Week", "Next Article", "Font", "Search", "Search Again",
           "Choose Article"]


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def ok(message):
    print("ok:", message)


def source(number):
    """The article's title and body lines (markup stripped) in reading order, and its links."""
    return volume_source(VOLUME, number)


def title_of(number):
    return next(text for kind, text in source(number)[0] if kind == "title")


def pump(seconds):
    """Lets AT-SPI events arrive."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.05)


def app():
    a = reader_app()
    if a is None:
        fail("the reader is not on the accessibility bus")
    return a


def document():
    """The main view: the one multi-line text."""
    return find(app(), lambda a: a.getRole() == pyatspi.ROLE_TEXT and
                a.getState().contains(pyatspi.STATE_MULTI_LINE))


def wait_for(predicate, what, seconds=5):
    end = time.time() + seconds
    while time.time() < end:
        pump(0.1)
        value = predicate()
        if value:
            return value
    fail(what)


def text_of(accessible):
    t = accessible.queryText()
    return t.getText(0, t.characterCount)


def key(*keys):
    """Keys to the main window, given the keyboard first."""
    subprocess.run(["xdotool", "windowfocus", "--sync", WINDOW], check=True)
    subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True)


def dialog_key(*keys):
    """Keys to whatever has the keyboard (an open dialog)."""
    subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=True)


# The names of the objects that take the focus: a new article takes it with its title.
names = []
pyatspi.Registry.registerEventListener(
    lambda e: e.detail1 and names.append(e.source.name), "object:state-changed:focused")

# 1. The shown article: title, then subtitle and first paragraph, one paragraph per item.
doc = document()
if doc is None:
    fail("no multi-line text in the main window")
items, links = source(5)
title5 = title_of(5)
paragraphs = text_of(doc).split("\n")
if doc.name != title5:
    fail(f"document name {doc.name!r}, not the title {title5!r}")
if paragraphs[0] != title5:
    fail(f"first paragraph {paragraphs[0]!r}, not the title {title5!r}")
body = next(text for kind, text in items if kind == "")
if body not in paragraphs[:4]:
    fail(f"the first paragraph is not read as written:\n{body!r}\nnot in\n{paragraphs[:4]!r}")
ok("title and first paragraph in reading order")
t = doc.queryText()
x, y, w, h = t.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
if w <= 0 or h <= 0:
    fail(f"the title's first character has no box ({x}, {y}, {w}, {h})")
ok(f"the first character is drawn at ({x}, {y}), {w} by {h}")

# 2. The toolbar's buttons, by name.
buttons = [b.name for b in find_all(app(), lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)]
if buttons[:7] != BUTTONS:
    fail(f"button names {buttons}")
ok("the seven button names")

# 3. A link's action opens its article; the new title is announced.
link_nodes = find_all(doc, lambda a: a.getRole() == pyatspi.ROLE_LINK)
if len(link_nodes) != len(links):
    fail(f"{len(link_nodes)} links, the source has {len(links)}")
target, caption = links[0]
first = link_nodes[0]
if first.name != caption:
    fail(f"link name {first.name!r}, caption {caption!r}")
action = first.queryAction()
if action.nActions < 1:
    fail("the link has no action")
action.doAction(0)
wanted = title_of(target)
wait_for(lambda: document() is not None and document().name == wanted,
         f"the link's action did not open article {target} ({wanted!r})")
wait_for(lambda: wanted in names, f"the new title was not announced (names: {names!r})")
ok(f"the link's action opened article {target} and its title was announced")
back = [a for a in find_all(document(), lambda a: a.getRole() == pyatspi.ROLE_LINK)
        if a.name.startswith("Back to ")]
if not back or back[0].name != "Back to " + title5:
    fail(f"the back link does not say where it returns: {[a.name for a in back]!r}")
ok("the back link says where it returns")

# 4. Tab then Space: the focus ring goes to the first link (the back link), Space follows it.
key("Tab")
wait_for(lambda: any(a.getState().contains(pyatspi.STATE_FOCUSED)
                     for a in find_all(document(), lambda a: a.getRole() == pyatspi.ROLE_LINK)),
         "Tab focused no link")
key("space")
wait_for(lambda: document().name == title5, "Space did not follow the focused back link")
ok("Tab then Space followed a link")

# 5. The index list, a tree with expandable groups and selectable entries.
key("ctrl+d")
tree = wait_for(lambda: find(app(), lambda a: a.getRole() in (pyatspi.ROLE_TREE,
                                                             pyatspi.ROLE_TREE_TABLE)),
                "the index dialog shows no tree")
# Qt's bridge gives tree items the role of table cells (as for its own tree views).
entries = find_all(tree, lambda a: a.getRole() in (pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_TABLE_CELL))
if len(entries) < 10:
    fail(f"only {len(entries)} tree items")
groups = [e for e in entries if e.getState().contains(pyatspi.STATE_EXPANDABLE)]
if not groups:
    fail("no expandable group in the index")
collapsed = [g for g in groups if not g.getState().contains(pyatspi.STATE_EXPANDED)]
if not collapsed:
    fail("no collapsed group in the index")
if not all(e.getState().contains(pyatspi.STATE_SELECTABLE) for e in entries):
    fail("index entries that cannot be selected")
if not any(e.name == title5 for e in entries):
    fail(f"article 5's title is not in the tree: {[e.name for e in entries][:12]!r}")
ok(f"the index is a tree of {len(entries)} items, {len(groups)} groups")
# Opening a collapsed group through its action shows more entries.
shown = len(entries)
collapsed[0].queryAction().doAction(0)
wait_for(lambda: len(find_all(tree, lambda a: a.getRole() in (pyatspi.ROLE_TREE_ITEM,
                                                              pyatspi.ROLE_TABLE_CELL))) > shown,
         "the group's action did not open it")
ok("a group opens through its action")
dialog_key("Escape")
pump(0.5)

# 6. The search box: typed Latin keys become Hebrew letters, read in the order typed, with the
#    caret after them; the font preview's letters; the About box's link.
key("ctrl+w")
box = wait_for(lambda: find(app(), lambda a: a.getRole() == pyatspi.ROLE_TEXT and
                            a.getState().contains(pyatspi.STATE_EDITABLE)),
               "the search box is not an editable text")
dialog_key("b", "c")
wait_for(lambda: text_of(box) == "\u05e0\u05d1", f"search box reads {text_of(box)!r}")
if box.queryText().caretOffset != 2:
    fail(f"search box caret at {box.queryText().caretOffset}, not after the letters")
ok("the search box in reading order, with its caret")
dialog_key("Escape")
pump(0.5)
key("ctrl+f")
letters = "".join(chr(0x5D0 + i) for i in range(27))
wait_for(lambda: find(app(), lambda a: a.getRole() == pyatspi.ROLE_TEXT and
                      text_of(a) == letters), "the font preview does not read the 27 letters")
ok("the font preview's letters")
dialog_key("Escape")
pump(0.5)
key("F1")
wait_for(lambda: find(app(), lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                      a.name.startswith("http")), "the About box's link has no text")
ok("the About link's text")
dialog_key("Escape")
pump(0.5)
