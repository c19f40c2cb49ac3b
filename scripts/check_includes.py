#!/usr/bin/env python3
"""Checks that every source file and header of the repository compiles on its
own, with only what it includes. The test command compiles the files in
batches (MIRVAK_UNITY), where a file may use a name that only an earlier file
of its batch included; the default build, a file at a time, then fails.

Usage: check_includes.py [--jobs N] [--all] [--record] BUILD_DIR [BUILD_DIR ...]

The build folders are configured ones (CMake writes compile_commands.json);
each .cpp is checked with the flags its target compiles it with in the first
folder that compiles it, each header (src/, tests/, bench/, fuzz/) in a file
of its own that includes it alone, with the flags of a .cpp that includes it.

Checking every file costs several times the batched build, so files that
compiled on their own before are not checked again: a file's fingerprint
covers all that decides whether it compiles (its text and that of every
header it includes, the project's and the libraries', its flags and the
compiler), and check_includes.passed beside this script lists the
fingerprints of files that did. A file whose fingerprint is not listed (it,
a header it includes or its flags changed) is checked. --record checks those
and writes the list anew, for committing with the change; --all checks every
file whatever the list says.

Each check is clang++ -fsyntax-only. It starts from a precompiled header of
one heavy header the file includes anyway (directly or through others): all
that declares, the file would see without it, so it hides no missing
include. (Headers are taken to be independent of the order they are
included in; each of the project's is checked on its own besides.) Warnings
are the build's business: only errors fail the check.

Prints each file that does not compile on its own with the compiler's first
errors, and exits 1; 0 when every file does.
"""

import argparse
import collections
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FOLDERS = ("src", "tests", "bench", "fuzz")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
CONDITION = re.compile(r"^\s*#\s*(if|ifdef|ifndef)\b")
END = re.compile(r"^\s*#\s*endif\b")
# How many heavy headers each set of flags precompiles at most (a check
# takes the heaviest it includes), and how many files must include a header
# for it to be one.
ROOTS = 6
ROOT_SHARED_BY = 3


def in_project(path):
    return path.startswith(ROOT + os.sep)


def includes(path):
    """The file's #include lines outside #if blocks, in order: (kind, name)."""
    found, depth = [], 0
    with open(path, errors="replace") as text:
        for line in text:
            if CONDITION.match(line):
                depth += 1
            elif END.match(line):
                depth -= 1
            elif depth == 0:
                m = INCLUDE.match(line)
                if m:
                    found.append((m.group(1), m.group(2)))
    return found


def check_flags(command):
    """The compile command's flags that bear on what a file means: defines,
    include folders, language and code options; no optimisation, debug
    information, warnings, sanitizers, input or output."""
    flags, skip = [], False
    for word in shlex.split(command)[1:]:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word in ("-c", "-MD", "-MMD") or word.startswith(("-O", "-g", "-W", "-fsanitize")):
            pass
        elif not word.startswith("-") and word.endswith((".cpp", ".cxx", ".cc")):
            pass
        else:
            flags.append(word)
    return tuple(flags)


def compiled_files(build_dirs):
    """Every .cpp under the repository's folders a build compiles, with its
    flags; a batch file of the unity build stands for the files it holds."""
    files = {}
    for build in build_dirs:
        with open(os.path.join(build, "compile_commands.json")) as f:
            commands = json.load(f)
        for entry in commands:
            path = os.path.join(entry["directory"], entry["file"])
            flags = check_flags(entry["command"])
            if "/Unity/unity_" in path:
                with open(path) as batch:
                    held = re.findall(r'#include "([^"]+)"', batch.read())
            else:
                held = [path]
            for f in held:
                f = os.path.realpath(f)
                if any(f.startswith(os.path.join(ROOT, d) + os.sep) for d in FOLDERS):
                    files.setdefault(f, flags)
    return files


def project_folders(flags):
    return tuple(f[2:] for f in flags if f.startswith("-I") and in_project(os.path.realpath(f[2:])))


def library_key(flags):
    """The flags that decide what a library header means."""
    return tuple(f for f in flags if not (f.startswith("-I") and in_project(os.path.realpath(f[2:]))))


class Project:
    """The project's files' includes: for a file, the project files it
    includes, itself with them, and the library headers they name."""

    def __init__(self):
        self.memo = {}

    def resolve(self, kind, name, including, flags):
        folders = ((os.path.dirname(including),) if kind == '"' else ()) + project_folders(flags)
        for folder in folders:
            path = os.path.realpath(os.path.join(folder, name))
            if os.path.isfile(path) and in_project(path):
                return path
        return None

    def closure(self, path, flags):
        key = (path, project_folders(flags))
        if key not in self.memo:
            self.memo[key] = (frozenset([path]), frozenset())  # a circle ends here
            files, library = {path}, set()
            for kind, name in includes(path):
                found = self.resolve(kind, name, path, flags)
                if found:
                    more_files, more_library = self.closure(found, flags)
                    files |= more_files
                    library |= more_library
                else:
                    library.add(name)
            self.memo[key] = (frozenset(files), frozenset(library))
        return self.memo[key]


def library_closures(names, key, folder):
    """For each library header name, the real paths of every header it
    includes, itself with them: one preprocessor run over all of them, which
    shows each include, those a guard skips too. None when it fails."""
    source = os.path.join(folder, "library_%s.cpp" % hashlib.md5(repr(key).encode()).hexdigest()[:12])
    with open(source, "w") as f:
        f.write("".join("#include <%s>\n" % name for name in names))
    run = subprocess.run(["clang++", "-E", "-H", "-Xclang", "-fshow-skipped-includes", *key, source, "-o", os.devnull],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return None
    edges, tops, stack = collections.defaultdict(set), [], []
    for line in run.stderr.splitlines():
        m = re.match(r"^(\.+) (.*)$", line)
        if not m:
            continue
        depth, path = len(m.group(1)), os.path.realpath(m.group(2))
        del stack[depth - 1:]
        (edges[stack[-1]].add(path) if stack else tops.append(path))
        stack.append(path)
    if len(tops) != len(names):
        return None

    def reach(top):
        seen, todo = {top}, [top]
        while todo:
            for child in edges[todo.pop()] - seen:
                seen.add(child)
                todo.append(child)
        return frozenset(seen)

    return {name: reach(top) for name, top in zip(names, tops)}


def size_of(paths):
    return sum(os.path.getsize(p) for p in paths if os.path.isfile(p))


def choose_roots(members, reach, candidates):
    """The heavy headers a set of flags precompiles, each on its own: a check
    starts from the heaviest of them it includes. Chosen greedily, each the
    one that spares the checks the most bytes to parse beyond what the
    headers chosen before spare them, while it spares more than twice its
    own parse."""
    size = {c: size_of(paths) for c, paths in candidates.items()}
    spared = {n: 0 for n in members}
    roots = []
    while len(roots) < ROOTS:
        gains = {c: sum(size[c] - spared[n] for n in members if size[c] > spared[n] and paths <= reach[n])
                 for c, paths in candidates.items() if c not in roots}
        best = max(sorted(gains), key=lambda c: gains[c], default=None)
        if best is None or gains[best] <= 2 * size[best]:
            break
        roots.append(best)
        for n in members:
            if candidates[best] <= reach[n]:
                spared[n] = max(spared[n], size[best])
    return roots


RECORD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_includes.passed")


def read_record():
    """The fingerprints of files that compiled on their own: {fingerprint: path}."""
    record = {}
    if os.path.isfile(RECORD):
        with open(RECORD) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2 and not line.startswith("#"):
                    record[parts[0]] = parts[1]
    return record


def write_record(passed):
    with open(RECORD + ".new", "w") as f:
        f.write("# The fingerprints of the files that compile on their own (scripts/check_includes.py --record).\n")
        for fingerprint, path in sorted(passed.items(), key=lambda item: (item[1], item[0])):
            f.write("%s %s\n" % (fingerprint, path))
    os.replace(RECORD + ".new", RECORD)


class Fingerprints:
    """A check's fingerprint: its compiler, its flags (the repository's own
    folder written as @, so that a clone elsewhere has the same), and the
    name and text of its file and of every header it includes."""

    def __init__(self):
        run = subprocess.run(["clang++", "--version"], capture_output=True, text=True)
        self.compiler = run.stdout.splitlines()[0] if run.stdout else "clang++"
        self.texts = {}

    def text(self, path):
        if path not in self.texts:
            with open(path, "rb") as f:
                self.texts[path] = hashlib.sha256(f.read()).hexdigest()
        return self.texts[path]

    def of(self, path, flags, files):
        h = hashlib.sha256()
        h.update(self.compiler.encode())
        h.update("\0".join(f.replace(ROOT, "@") for f in flags).encode())
        h.update(os.path.relpath(path, ROOT).encode())
        for f in sorted(files, key=lambda f: f.replace(ROOT, "@")):
            h.update(("\0%s\0%s" % (f.replace(ROOT, "@"), self.text(f))).encode())
        return h.hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--all", action="store_true", help="check every file, whatever the record says")
    parser.add_argument("--record", action="store_true", help="write the record anew")
    parser.add_argument("builds", nargs="+")
    args = parser.parse_args()

    sources = compiled_files(args.builds)
    project = Project()
    checks = [(path, flags) for path, flags in sorted(sources.items())]
    reached_by = {}
    for path, flags in sorted(sources.items()):
        for file in project.closure(path, flags)[0]:
            reached_by.setdefault(file, flags)
    unreached = []
    for top in FOLDERS:
        for folder, _, names in sorted(os.walk(os.path.join(ROOT, top))):
            for name in sorted(names):
                header = os.path.realpath(os.path.join(folder, name))
                if not header.endswith(".h"):
                    continue
                if header in reached_by:
                    checks.append((header, reached_by[header]))
                else:
                    unreached.append(header)

    with tempfile.TemporaryDirectory(prefix="mirvak-includes.") as folder:
        # Every header each check's file includes, its own file aside: the
        # project's by the include lines, the libraries' by the preprocessor.
        names_by_key = collections.defaultdict(set)
        for path, flags in checks:
            names_by_key[library_key(flags)] |= project.closure(path, flags)[1]
        library = {key: library_closures(sorted(names), key, folder) for key, names in names_by_key.items()}
        reach, fingerprints, prints = [], [], Fingerprints()
        for path, flags in checks:
            files, names = project.closure(path, flags)
            closures = library[library_key(flags)]
            if closures is None:
                reach.append(None)
                fingerprints.append(None)
                continue
            reach.append((files - {path}).union(*(closures[name] for name in names)))
            fingerprints.append(prints.of(path, flags, reach[-1] | {path}))

        record = {} if args.all else read_record()
        todo = [n for n in range(len(checks)) if fingerprints[n] not in record]

        # A few heavy headers per set of flags, each precompiled on its own:
        # a check starts from the heaviest of them it includes.
        by_flags = collections.defaultdict(list)
        for n in todo:
            if reach[n] is not None:
                by_flags[checks[n][1]].append(n)
        plans = [None] * len(checks)
        for flags, members in by_flags.items():
            closures = library[library_key(flags)]
            counts = collections.Counter(p for n in members for p in reach[n])
            candidates = {}
            for name, paths in closures.items():
                if min(counts[p] for p in paths) >= ROOT_SHARED_BY:
                    candidates["<%s>" % name] = paths
            for path in counts:
                if in_project(path) and counts[path] >= ROOT_SHARED_BY:
                    files, names = project.closure(path, flags)
                    candidates['"%s"' % path] = files.union(*(closures[name] for name in names))
            roots = choose_roots(members, reach, candidates)
            for n in members:
                usable = [r for r in roots if candidates[r] <= reach[n]]
                if usable:
                    plans[n] = (flags, max(usable, key=lambda r: (size_of(candidates[r]), r)))

        def precompile(plan):
            flags, root = plan
            name = os.path.join(folder, "pch_%s.h" % hashlib.md5(repr(plan).encode()).hexdigest()[:12])
            with open(name, "w") as f:
                f.write("#include %s\n" % root)
            run = subprocess.run(["clang++", "-x", "c++-header", "-w", *flags, name, "-o", name + ".pch"],
                                 capture_output=True, text=True)
            return plan, (name + ".pch" if run.returncode == 0 else None)

        with ThreadPoolExecutor(args.jobs) as pool:
            precompiled = dict(pool.map(precompile, sorted({p for p in plans if p})))

        def check(n):
            path, flags = checks[n]
            pch = precompiled.get(plans[n]) if plans[n] else None
            command = ["clang++", "-fsyntax-only", "-w", *(["-include-pch", pch] if pch else []), *flags]
            if path.endswith(".h"):
                run = subprocess.run(command + ["-x", "c++", "-"], input='#include "%s"\n' % path,
                                     capture_output=True, text=True)
            else:
                run = subprocess.run(command + [path], capture_output=True, text=True)
            return path, run.returncode, run.stderr

        with ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(check, todo))

    failed = [r for r in results if r[1] != 0]
    for path, _, errors in failed:
        print("%s does not compile on its own:" % os.path.relpath(path, ROOT))
        for line in [l for l in errors.splitlines() if l.strip()][:12]:
            print("    " + line)
    for header in unreached:
        print("%s: no file a build compiles includes it, so it is not checked" % os.path.relpath(header, ROOT))
    unknown = sum(1 for f in fingerprints if f is None)
    if unknown:
        print("%d files not checked: the preprocessor could not list their libraries' headers" % unknown)
    passed = {fingerprints[n]: os.path.relpath(checks[n][0], ROOT) for n in range(len(checks))
              if fingerprints[n] in record}
    passed.update((fingerprints[n], os.path.relpath(checks[n][0], ROOT))
                  for n, (_, status, _) in zip(todo, results) if status == 0)
    print("Each file on its own: %d of %d checked (the others' fingerprints are recorded as passed), %d failed"
          % (len(todo), len(checks), len(failed)))
    if args.record:
        write_record(passed)
        print("%s: %d files recorded" % (os.path.relpath(RECORD, ROOT), len(passed)))
    elif len(todo) > len(checks) // 10:
        print("(python3 scripts/check_includes.py --record %s records them, for committing with the change)"
              % " ".join(os.path.relpath(b, ROOT) for b in args.builds))
    return 1 if failed or unreached else 0


if __name__ == "__main__":
    sys.exit(main())
