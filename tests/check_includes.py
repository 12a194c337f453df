#!/usr/bin/env python3
"""Includes run one way: each folder includes only from itself and the folders below it, and the
plain C++ folders include no Qt header.

    check_includes.py SOURCE_ROOT

rules/ < match/; basics/ (timings, faces, twips) < table/ < shell/; table/ and shell/ also use
match/, rules/ and the pictures built into the program (assets/).
"""
import pathlib
import re
import sys

BELOW = {
    "rules": {"rules"},
    "match": {"match", "rules"},
    "basics": {"basics"},
    "table": {"table", "basics", "match", "rules", "assets"},
    "shell": {"shell", "table", "basics", "match", "rules", "assets"},
}
PLAIN = {"rules", "match"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def faults(root):
    for folder, allowed in BELOW.items():
        for source in sorted((root / folder).glob("*.[ch]*")):
            for quote, name in INCLUDE.findall(source.read_text(encoding="utf-8")):
                where = f"{source.relative_to(root)}: {name}"
                if quote == "<":
                    if folder in PLAIN and re.match(r"Q|qt", name):
                        yield f"{where}: a Qt header in plain C++"
                    continue
                # "name.h" is the folder's own; "folder/name.h" is another folder's.
                other = name.split("/")[0] if "/" in name else folder
                if other not in allowed:
                    yield f"{where}: {folder}/ includes from {other}/, which is not below it"


def main():
    found = list(faults(pathlib.Path(sys.argv[1])))
    for fault in found:
        print("FAIL:", fault)
    if not found:
        print("PASS: every include runs downward")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
