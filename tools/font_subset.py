#!/usr/bin/python3
"""Cuts the game's font from the system's Noto Sans CJK SC: every character that can reach the screen
plus printable ASCII, nothing else, so the browser build loads kilobytes instead of a 19 MB collection.

    tools/font_subset.py            rewrite content/fonts/ from the current content and sources
    tools/font_subset.py --check    fail (naming the characters) when some text has no glyph in the
                                    shipped font; run by the tests, so new text cannot show boxes

The characters come from every string in content/**/*.json and every string literal in the game's
own sources (game/, utils/, debug_ui/, engine/): on-screen texts live in both.
"""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FONT = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
SOURCE_FACE = 2  # Simplified Chinese in the collection
SOURCE_LICENSE = pathlib.Path("/usr/share/doc/fonts-noto-cjk/copyright")
FONT_DIR = ROOT / "content" / "fonts"
FONT_FILE = FONT_DIR / "NotoSansCJKsc-Regular-subset.otf"
LICENSE_FILE = FONT_DIR / "NotoSansCJKsc-LICENSE.txt"
CHARACTERS_FILE = FONT_DIR / "characters.txt"
SOURCE_DIRS = ("game", "utils", "debug_ui", "engine")
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def json_strings(value):
    """Every string in a JSON document, keys included (a label can be a key)."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def string_literals(code):
    """The bodies of the string literals of C++ source text; comments and character literals skipped."""
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            i = code.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif code.startswith('R"', i) and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
            open_paren = code.find("(", i)
            delimiter = code[i + 2:open_paren]
            close = code.find(")" + delimiter + '"', open_paren)
            close = n if close < 0 else close
            yield code[open_paren + 1:close]
            i = close + len(delimiter) + 2
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            if c == '"':
                yield code[i + 1:j]
            i = j + 1
        else:
            i += 1


def content_characters():
    """Every character the game can show: content strings, source string literals, printable ASCII."""
    chars = set(ASCII)
    for path in sorted((ROOT / "content").rglob("*.json")):
        try:
            document = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as e:
            sys.exit(f"font_subset: {path.relative_to(ROOT)}: {e}")
        for s in json_strings(document):
            chars.update(s)
    for folder in SOURCE_DIRS:
        for path in sorted((ROOT / folder).rglob("*.[ch]pp")):
            for s in string_literals(path.read_text(encoding="utf-8")):
                chars.update(s)
    # Line breaks and tabs are layout, not glyphs.
    return sorted(ch for ch in chars if ch >= " " and ch != "\x7f")


def describe(chars):
    return ", ".join(f"'{c}' U+{ord(c):04X}" for c in chars)


def check():
    from fontTools.ttLib import TTFont

    if not FONT_FILE.is_file():
        sys.exit(f"font_subset: {FONT_FILE.relative_to(ROOT)} is missing: run tools/font_subset.py")
    if not LICENSE_FILE.is_file():
        sys.exit(f"font_subset: the font's license {LICENSE_FILE.relative_to(ROOT)} is missing")
    cmap = TTFont(str(FONT_FILE)).getBestCmap()
    missing = [c for c in content_characters() if ord(c) not in cmap]
    if missing:
        sys.exit(f"font_subset: no glyph in {FONT_FILE.relative_to(ROOT)} for {describe(missing)}; "
                 "run tools/font_subset.py to cut the font again")
    print(f"font_subset: all {len(content_characters())} characters of the content have glyphs")


def license_text():
    """The SIL Open Font License paragraph of the Debian package's copyright file, with the font's notice."""
    lines = SOURCE_LICENSE.read_text(encoding="utf-8").splitlines()
    start = next(i for i, l in enumerate(lines) if l.strip() == "License: SIL-1.1" and i > 0
                 and any("SIL OPEN FONT LICENSE" in x for x in lines[i + 1:i + 4]))
    body = []
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    notice = ("Noto Sans CJK SC, subset to the characters Rootward shows.\n"
              "Copyright 2014-2021 Adobe (http://www.adobe.com/). Noto is a trademark of Google Inc.\n"
              "Cut from Debian's fonts-noto-cjk by tools/font_subset.py; licensed under the\n"
              "SIL Open Font License, Version 1.1, reproduced below.\n\n")
    return notice + "\n".join(body).strip() + "\n"


def cut():
    chars = content_characters()
    FONT_DIR.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
        text.write("".join(chars))
        text.flush()
        # Hinting is kept: FreeType then draws every glyph exactly as from the full face.
        subprocess.run([sys.executable, "-m", "fontTools.subset", str(SOURCE_FONT),
                        f"--font-number={SOURCE_FACE}", f"--text-file={text.name}",
                        "--layout-features=", "--drop-tables+=GSUB,GPOS,VORG,vhea,vmtx",
                        f"--output-file={FONT_FILE}"], check=True)
    CHARACTERS_FILE.write_text("".join(c for c in chars if c not in ASCII) + "\n", encoding="utf-8")
    LICENSE_FILE.write_text(license_text(), encoding="utf-8")
    print(f"font_subset: {len(chars)} characters, {FONT_FILE.stat().st_size} bytes: {FONT_FILE.relative_to(ROOT)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="check the shipped font covers the content")
    args = parser.parse_args()
    check() if args.check else cut()


if __name__ == "__main__":
    main()
