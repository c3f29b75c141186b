#!/usr/bin/env python3
"""The house rules of the source tree, checked on every test run.

    tests/house/check_house.py SOURCE_TREE

- Arrows one way: each room of src/ (and the Python module) includes only
  the rooms below it (ROOMS gives what each may include). The core library
  and the window's logic include neither Qt nor GDAL.
- No source file over 900 lines.
- No function over 80 lines, as Universal Ctags counts them (its end lines).

Prints every breach and exits 1 when there is one.
"""
import os
import re
import shutil
import subprocess
import sys

# What each room may include besides the standard library and the system.
CORE = {"geodesy", "grids", "datum", "runtime", "notation"}
ROOMS = {
    "geodesy": {"geodesy"},
    "grids": {"grids", "geodesy"},
    "runtime": {"runtime"},
    "datum": {"datum", "runtime", "geodesy"},
    "notation": {"notation", "datum", "grids", "geodesy"},
    "gis": {"gis", "notation", "grids", "geodesy", "runtime"},
    "routines": {"routines", "notation", "datum", "grids", "geodesy"},
    "app": {"app", "tables", "gis", "notation", "datum", "grids", "geodesy"},
    "app/ui": {"app/ui", "app", "notation", "datum", "grids", "geodesy"},
    "tables": {"tables", "gis", "notation", "datum", "grids", "geodesy", "runtime"},
    "cli": {"cli", "tables", "routines", "gis", "notation", "datum", "grids", "geodesy", "runtime"},
    "python": {"routines", "tables", "gis", "notation", "datum", "grids", "geodesy"},
}
# Headers of the libraries only some rooms may use.
QT = re.compile(r"^<Q[A-Za-z]*>$|^<Qt[A-Za-z]*/")
GDAL = re.compile(r"^<(gdal|ogr|cpl_)")
NO_QT = CORE | {"app", "gis", "routines", "tables", "cli"}
NO_GDAL = CORE | {"app", "app/ui", "routines", "tables", "cli"}

LONGEST_FUNCTION = 80
LONGEST_FILE = 900
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"][^>"]+[>"])', re.M)


def room_of(path, top):
    rel = os.path.relpath(path, top)
    if rel.startswith("python" + os.sep):
        return "python"
    parts = rel.split(os.sep)
    if parts[0] != "src" or len(parts) < 3:
        return None
    if parts[1] == "app" and len(parts) > 3 and parts[2] == "ui":
        return "app/ui"
    return parts[1]


def sources(top):
    for base in ("src", "python"):
        for folder, _, files in os.walk(os.path.join(top, base)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(folder, name)


def included_room(header):
    name = header[1:-1]
    if header[0] != '"' or "/" not in name:
        return None
    folder = os.path.dirname(name)
    return folder if folder in ROOMS else None


def check_includes(path, room, text, breaches):
    for header in INCLUDE.findall(text):
        target = included_room(header)
        if target is not None and target not in ROOMS[room]:
            breaches.append(f"{path}: {room} includes {header} ({target} is above it)")
        if room in NO_QT and QT.search(header):
            breaches.append(f"{path}: {room} includes the Qt header {header}")
        if room in NO_GDAL and GDAL.search(header):
            breaches.append(f"{path}: {room} includes the GDAL header {header}")


def check_functions(top, breaches):
    ctags = shutil.which("ctags-universal") or shutil.which("ctags")
    if ctags is None:
        breaches.append("Universal Ctags is missing (scripts/install-deps installs it)")
        return
    out = subprocess.run([ctags, "--fields=+ne", "-R", "-f", "-", os.path.join(top, "src")],
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) < 4 or fields[3] != "f":
            continue
        extra = dict(f.split(":", 1) for f in fields[4:] if ":" in f)
        if "line" in extra and "end" in extra:
            length = int(extra["end"]) - int(extra["line"]) + 1
            if length > LONGEST_FUNCTION:
                where = os.path.relpath(fields[1], top)
                breaches.append(f"{where}:{extra['line']}: {fields[0]} is {length} lines "
                                f"(at most {LONGEST_FUNCTION}: cut it into named steps)")


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    breaches = []
    for path in sources(top):
        room = room_of(path, top)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        lines = text.count("\n")
        if lines > LONGEST_FILE:
            breaches.append(f"{os.path.relpath(path, top)}: {lines} lines "
                            f"(at most {LONGEST_FILE}: split it by concern)")
        if room in ROOMS:
            check_includes(os.path.relpath(path, top), room, text, breaches)
    check_functions(top, breaches)
    for b in breaches:
        print(b)
    print(f"house rules: {len(breaches)} breach(es)")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
