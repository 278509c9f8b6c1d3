#!/usr/bin/env bash
# What a word processor makes of copied RTF: every article of the shipped volume, copied with the
# Unicode letter base, and one Append onto another program's plain text, are opened by LibreOffice
# (headless, a private profile for this run).
#
# - Saved as plain text, each paragraph must read exactly as the text the RTF was made from,
#   spaces included (the Append: the other program's text first, then the separator line).
# - Saved as flat OpenDocument, every run with Hebrew letters must be in the header's face and
#   size for right-to-left text, David at 10 points, tagged Hebrew (he-IL), and every run with
#   Latin letters in David at 10 points, tagged English (en-US).
#
#   rtf_libreoffice.sh RTF_ARTICLES   (the helper tests/unit_helpers/rtf_articles.cpp)
set -euo pipefail
helper=$1
command -v soffice >/dev/null || { echo "FAIL: soffice is not installed (scripts/setup)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/in" "$tmp/out" "$tmp/home"
"$helper" "$tmp/in"
for filter in 'txt:Text (encoded):UTF8' fodt; do
  HOME=$tmp/home soffice -env:UserInstallation="file://$tmp/profile" --headless --norestore \
    --convert-to "$filter" --outdir "$tmp/out" "$tmp"/in/*.rtf >"$tmp/soffice.log" 2>&1 ||
    { cat "$tmp/soffice.log" >&2; exit 1; }
done
python3 - "$tmp" <<'PY'
import pathlib, sys
import xml.etree.ElementTree as ET
tmp = pathlib.Path(sys.argv[1])
failures = 0

def paragraphs(text):
    # The RTF turns each run of line breaks into a paragraph and an empty one; empty lines carry
    # no text on either side.
    return [line for line in text.lstrip("\ufeff").replace("\r\n", "\n").replace("\r", "\n").split("\n")
            if line != ""]

def check_text(expected_file):
    got_file = tmp / "out" / expected_file.name
    if not got_file.exists():
        return "LibreOffice wrote no text"
    want = paragraphs(expected_file.read_text(encoding="utf-8"))
    # LibreOffice's text export writes each space of a run of two or more as U+2006 and a space,
    # so that the run keeps its width; the articles hold no U+2006, so this reads back exactly.
    got = paragraphs(got_file.read_text(encoding="utf-8").replace("\u2006 ", " "))
    if want == got:
        return None
    for i, (w, g) in enumerate(zip(want, got)):
        if w != g:
            return f"paragraph {i + 1}:\n  want {w!r}\n  got  {g!r}"
    return f"{len(want)} paragraphs wanted, {len(got)} got"

# The flat OpenDocument: text properties come from the span's style, else the paragraph's, its
# parent styles and the default paragraph style, in that order.
NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}
def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)
PROPERTIES = {
    "rtl": (q("style", "font-name-complex"), q("style", "font-size-complex"),
            q("style", "language-complex"), q("style", "country-complex")),
    "latin": (q("style", "font-name"), q("fo", "font-size"), q("fo", "language"), q("fo", "country")),
}
WANT = {"rtl": ("David", "10pt", "he", "IL"), "latin": ("David", "10pt", "en", "US")}

def is_hebrew(c):
    return "\u0590" <= c <= "\u05ff"
def is_latin(c):
    return c.isascii() and c.isalpha()

def check_faces(path):
    root = ET.parse(path).getroot()
    faces = {f.get(q("style", "name")): f.get(q("svg", "font-family"), "").strip("'\"")
             for f in root.iter(q("style", "font-face"))}
    styles = {(s.get(q("style", "family")), s.get(q("style", "name"))): s
              for s in root.iter(q("style", "style"))}
    defaults = {d.get(q("style", "family")): d for d in root.iter(q("style", "default-style"))}
    def own(style):
        props = style.find(q("style", "text-properties"))
        return {} if props is None else {k: v for k, v in props.attrib.items()}
    def resolve(family, name):
        chain = []
        while name and (family, name) in styles:
            chain.append(styles[(family, name)])
            name = chain[-1].get(q("style", "parent-style-name"))
        props = own(defaults[family]) if family in defaults else {}
        for s in reversed(chain):
            props.update(own(s))
        return props
    problems = []
    def look(text, props):
        if not text:
            return
        for script, wanted in WANT.items():
            if not any((is_hebrew if script == "rtl" else is_latin)(c) for c in text):
                continue
            font, size, lang, country = (props.get(a) for a in PROPERTIES[script])
            got = (faces.get(font, font), size, lang, country)
            if got != wanted:
                problems.append(f"{script} run {text[:24]!r}: {got}, want {wanted}")
    def walk(element, props):
        look(element.text, props)
        for child in element:
            inner = dict(props)
            if child.tag == q("text", "span"):
                inner.update(resolve("text", child.get(q("text", "style-name"))))
            walk(child, inner)
            look(child.tail, props)
    for p in root.find(q("office", "body")).iter(q("text", "p")):
        walk(p, resolve("paragraph", p.get(q("text", "style-name"))))
    return problems[:3]

documents = sorted((tmp / "in").glob("*.txt"), key=lambda p: (not p.stem.isdigit(), p.stem.zfill(3)))
for expected_file in documents:
    name = f"article {expected_file.stem}" if expected_file.stem.isdigit() else expected_file.stem
    problem = check_text(expected_file)
    if problem:
        print(f"{name}: {problem}", file=sys.stderr)
        failures += 1
        continue
    flat = tmp / "out" / (expected_file.stem + ".fodt")
    problems = check_faces(flat) if flat.exists() else ["LibreOffice wrote no OpenDocument"]
    if problems:
        print(f"{name}: " + "\n  ".join(problems), file=sys.stderr)
        failures += 1
print(f"{len(documents) - failures} of {len(documents)} documents read as their text, "
      "in David at 10 points with Hebrew tagged he-IL")
sys.exit(1 if failures else 0)
PY
