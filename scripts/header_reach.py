#!/usr/bin/env python3
"""Counts the source files that include a header, directly or through other
headers: the files a change to the header compiles again (in the build a
file at a time; the batched build compiles each batch that holds one).

Usage: header_reach.py [--top N] [--list] [HEADER ...]

HEADER names a header of the program as its includes do ("app/gui/frmmirvak.h")
or by its path from the repository ("src/app/gui/frmmirvak.h"). For each it
prints the number of .cpp files of src/, tests/, bench/ and fuzz/ that reach
it, of which how many are in src/; --list names them. --top N prints the N
headers of the repository that the most files reach (without HEADER, the 10
of them).

The walk reads the #include "..." lines of the files, each resolved as the
compiler does for this project: beside the including file, then from src/,
tests/, tests/gui/ and bench/ (the folders the targets add to the include
path). An
include under a condition counts as taken; an include of a library or the
system (<...>) is not followed.
"""

import argparse
import os
import re
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FOLDERS = ("src", "tests", "bench", "fuzz")
INCLUDE_ROOTS = ("src", "tests", "tests/gui", "bench")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def project_files():
    found = []
    for folder in FOLDERS:
        for top, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    found.append(os.path.join(top, name))
    return sorted(found)


def direct_includes(path, known):
    """The project's files that `path` names in its #include "..." lines."""
    result = []
    with open(path, encoding="utf-8", errors="replace") as text:
        for line in text:
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            for base in [os.path.dirname(path)] + [os.path.join(ROOT, r) for r in INCLUDE_ROOTS]:
                candidate = os.path.normpath(os.path.join(base, name))
                if candidate in known:
                    result.append(candidate)
                    break
    return result


def reach_table(files):
    """For each header, the set of .cpp files that include it directly or
    through others."""
    known = set(files)
    edges = {path: direct_includes(path, known) for path in files}
    closure = {}

    def reached_from(path, walking):
        if path in closure:
            return closure[path]
        walking.add(path)
        seen = set()
        for target in edges[path]:
            seen.add(target)
            if target not in walking:
                seen |= reached_from(target, walking)
        walking.discard(path)
        closure[path] = seen
        return seen

    reach = {path: set() for path in files if path.endswith(".h")}
    for path in files:
        if path.endswith(".cpp"):
            for header in reached_from(path, set()):
                if header in reach:
                    reach[header].add(path)
    return reach


def resolve(name, reach):
    for candidate in (os.path.join(ROOT, name), os.path.join(ROOT, "src", name)):
        candidate = os.path.normpath(candidate)
        if candidate in reach:
            return candidate
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("headers", nargs="*")
    parser.add_argument("--top", type=int, default=None, help="the N headers reached by the most files")
    parser.add_argument("--list", action="store_true", help="name the files that reach each header")
    arguments = parser.parse_args()

    files = project_files()
    reach = reach_table(files)
    total = sum(1 for path in files if path.endswith(".cpp"))
    in_src = sum(1 for path in files if path.endswith(".cpp") and path.startswith(os.path.join(ROOT, "src") + os.sep))
    print(f"{total} .cpp files, {in_src} of them in src/")

    def show(header):
        sources = reach[header]
        of_src = sum(1 for path in sources if path.startswith(os.path.join(ROOT, "src") + os.sep))
        print(f"{len(sources):4d} ({of_src:3d} in src/)  {os.path.relpath(header, ROOT)}")
        if arguments.list:
            for path in sorted(sources):
                print("        " + os.path.relpath(path, ROOT))

    status = 0
    for name in arguments.headers:
        header = resolve(name, reach)
        if header is None:
            print(f"no header {name} in the repository", file=sys.stderr)
            status = 2
            continue
        show(header)
    top = arguments.top if arguments.top is not None else (0 if arguments.headers else 10)
    if top:
        if arguments.headers:
            print(f"the {top} headers reached by the most files:")
        for header in sorted(reach, key=lambda h: (-len(reach[h]), h))[:top]:
            show(header)
    return status


if __name__ == "__main__":
    sys.exit(main())
