#!/usr/bin/env python3
"""Includes run one way: each folder includes only from itself and the folders below it, and the
plain C++ folders include no Qt header.

    check_includes.py SOURCE_ROOT

rules/ < match/; basics/ (timings, faces, twips) < table/ < shell/; table/ and shell/ also use
match/, rules/ and the pictures built into the program (assets/). Inside table/, the design
facts and the flight paths are at the bottom, the pictures (table/pictures/) above them know no
widget, and the table's geometry (table_space) knows only those.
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
# Files of table/ and what of table/ each may include besides the folders below table/.
BOTTOM = {"table/table_design.h", "table/table_design.cpp", "table/flight_path.h",
          "table/flight_path.cpp"}
INSIDE_TABLE = {
    **{name: set() for name in BOTTOM},
    "table/pictures/": {"table/pictures/", "table/table_design.h"},
    "table/table_space.h": {"table/flight_path.h", "table/table_design.h"},
    "table/table_space.cpp": {"table/table_space.h", "table/flight_path.h", "table/table_design.h"},
}


def inside_table_fault(source, name):
    """Why source (a path under table/) may not include name, or None."""
    rule = INSIDE_TABLE.get(source, INSIDE_TABLE.get(source.rsplit("/", 1)[0] + "/"))
    if rule is None or not name.startswith("table/"):
        return None
    if name in rule or any(name.startswith(r) for r in rule if r.endswith("/")):
        return None
    if name == source.rsplit(".", 1)[0] + ".h":
        return None
    return f"{source} includes {name}, which stands above it in table/"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def faults(root):
    for folder, allowed in BELOW.items():
        for source in sorted((root / folder).rglob("*.[ch]*")):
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
                elif folder == "table":
                    path = str(source.relative_to(root))
                    full = name if "/" in name else str(source.parent.relative_to(root) / name)
                    fault = inside_table_fault(path, full)
                    if fault:
                        yield fault


def main():
    found = list(faults(pathlib.Path(sys.argv[1])))
    for fault in found:
        print("FAIL:", fault)
    if not found:
        print("PASS: every include runs downward")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
