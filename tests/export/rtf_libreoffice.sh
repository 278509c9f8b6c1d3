#!/usr/bin/env bash
# What a word processor makes of copied RTF: every article of the shipped volume, copied with the
# Unicode letter base, is opened by LibreOffice (headless, a private profile) and saved as plain
# text; each paragraph must read exactly as the text the RTF was made from, spaces included.
#
#   rtf_libreoffice.sh RTF_ARTICLES   (the helper tests/unit_helpers/rtf_articles.cpp)
set -euo pipefail
helper=$1
command -v soffice >/dev/null || { echo "FAIL: soffice is not installed (scripts/setup)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/in" "$tmp/out" "$tmp/home"
"$helper" "$tmp/in"
HOME=$tmp/home soffice -env:UserInstallation="file://$tmp/profile" --headless --norestore \
  --convert-to 'txt:Text (encoded):UTF8' --outdir "$tmp/out" "$tmp"/in/*.rtf >"$tmp/soffice.log" 2>&1 ||
  { cat "$tmp/soffice.log" >&2; exit 1; }
python3 - "$tmp" <<'PY'
import pathlib, sys
tmp = pathlib.Path(sys.argv[1])
def paragraphs(text):
    # The RTF turns each run of line breaks into a paragraph and an empty one; empty lines carry
    # no text on either side.
    return [line for line in text.lstrip("\ufeff").replace("\r\n", "\n").replace("\r", "\n").split("\n")
            if line != ""]
failures = 0
for expected_file in sorted((tmp / "in").glob("*.txt"), key=lambda p: int(p.stem)):
    got_file = tmp / "out" / expected_file.name
    if not got_file.exists():
        print(f"article {expected_file.stem}: LibreOffice wrote nothing", file=sys.stderr)
        failures += 1
        continue
    want = paragraphs(expected_file.read_text(encoding="utf-8"))
    # LibreOffice's text export writes each space of a run of two or more as U+2006 and a space,
    # so that the run keeps its width; the articles hold no U+2006, so this reads back exactly.
    got = paragraphs(got_file.read_text(encoding="utf-8").replace("\u2006 ", " "))
    if want != got:
        failures += 1
        for i, (w, g) in enumerate(zip(want, got)):
            if w != g:
                print(f"article {expected_file.stem}, paragraph {i + 1}:\n  want {w!r}\n  got  {g!r}",
                      file=sys.stderr)
                break
        else:
            print(f"article {expected_file.stem}: {len(want)} paragraphs wanted, {len(got)} got",
                  file=sys.stderr)
print(f"{47 - failures} of 47 articles read as their text")
sys.exit(1 if failures else 0)
PY
