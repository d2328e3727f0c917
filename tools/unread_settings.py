#!/usr/bin/env python3
"""Fails naming every content setting that the code declares but nothing reads.

    python3 tools/unread_settings.py          # exit 1 and one line a setting when one is unread
    python3 tools/unread_settings.py --all    # also lists those kept on purpose

Unknown keys in content are refused when it loads; this is the other half: a setting declared with
`s.Field("name", &Type::member)` or `s.Optional(...)` whose member no line of the game's code uses, apart
from its declaration and the line that declares the setting, is tuning a designer can change to no
effect. Such a setting is either removed, or kept on purpose with the words "kept in the format" in a
comment saying why: on the line that declares it, or above the run of settings it belongs to.

Members are matched by name, so a name that another class also uses can hide an unread setting; the
check never reports one that is read. Python 3 standard library only.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_DIRS = ["engine", "game", "utils", "app", "debug_ui"]
KEPT = "kept in the format"
SETTING = re.compile(r'\.(?:Field|Optional)\(\s*"([^"]+)"\s*,\s*&(\w+)::(\w+)\s*\)')


def source_files():
    for folder in SOURCE_DIRS:
        for top, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith((".cpp", ".hpp")):
                    path = os.path.join(top, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, ROOT), f.read().split("\n")


def is_declaration(code, member):
    """`Type member;`, `Type member = ...;` or `Type member{...};` in a class body."""
    return re.match(r"\s*(?!return\b)[\w:<>,*& ]+[\s*&>]" + re.escape(member) + r"\s*(=(?!=)|;|\{)", code) is not None


def is_kept(lines, number):
    """The mark is on the setting's line, or in the comment above the run of settings it belongs to."""
    if KEPT in lines[number].lower():
        return True
    while number > 0 and SETTING.search(lines[number - 1]):
        number -= 1
    while number > 0 and lines[number - 1].lstrip().startswith("//"):
        number -= 1
        if KEPT in lines[number].lower():
            return True
    return False


def main():
    files = list(source_files())
    # Every line of code (comments left out) under each name it uses.
    lines_using = {}
    for _, lines in files:
        for text in lines:
            code = text.split("//")[0]
            for name in set(re.findall(r"\w+", code)):
                lines_using.setdefault(name, []).append(code)
    unread, kept = [], []
    for path, lines in files:
        for number, line in enumerate(lines):
            for match in SETTING.finditer(line):
                key, owner, member = match.groups()
                if any(not SETTING.search(code) and not is_declaration(code, member) for code in lines_using[member]):
                    continue
                entry = f"{path}:{number + 1}: {owner}::{member} (\"{key}\")"
                (kept if is_kept(lines, number) else unread).append(entry)
    if "--all" in sys.argv:
        for entry in kept:
            print("kept    " + entry)
    for entry in unread:
        print("UNREAD  " + entry)
    if unread:
        print(f"unread_settings: {len(unread)} declared settings that nothing reads: remove them, or say in a "
              f"comment on the line why they are {KEPT}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
