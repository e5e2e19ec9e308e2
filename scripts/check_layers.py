#!/usr/bin/env python3
"""Checks the include graph against the libraries' declared dependencies.

Every folder with a CMakeLists.txt that calls quob_module(NAME DEPS ...) is a library.
The script reports:
  - an include of a file of another library that the including library does not
    depend on (directly or through its dependencies): an upward or sideways include;
  - a cycle of headers that include each other;
  - a POSIX header included outside platform/;
  - a Qt header included outside a qt/ folder (models stay free of Qt; their views live
    in a qt/ sub-folder beside them);
  - a folder (tests and fixtures aside) holding more than 80 source files directly;
  - a folder without its line in the tree's map, ARCHITECTURE.md;
  - an instruction handler registered from estimation/, which holds engines only.
Exits 1 when it finds any of them. Usage: check_layers.py [SOURCE_ROOT]
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
skip_dirs = {".git", "build", "fuzz", "bench"}

module_re = re.compile(r"quob_module\(\s*(\w+)([^)]*)\)", re.S)
include_re = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
system_re = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.M)
posix_headers = re.compile(
    r"^(unistd|fcntl|pthread|signal|dirent|spawn|poll|netdb|termios|dlfcn|pwd|grp|glob|fnmatch|"
    r"wordexp|sched|semaphore|syslog|libgen|ftw)\.h$|^(sys|netinet|arpa)/|^csignal$"
)

qt_headers = re.compile(r"^(Qt\w*/|Qt\w*$|Q[A-Z]\w*(\.h)?$|qt[56]?/)")

libraries = {}  # folder (relative) -> (name, deps)
for dirpath, dirnames, filenames in os.walk(root):
    dirnames[:] = [d for d in dirnames if d not in skip_dirs and not d.startswith(".")]
    if "CMakeLists.txt" in filenames:
        text = open(os.path.join(dirpath, "CMakeLists.txt")).read()
        m = module_re.search(text)
        if m:
            words = m.group(2).split()
            deps, mode = [], None
            for w in words:
                if w in ("DEPS", "TEST_DEPS", "SOURCE_DIRS"):
                    mode = w
                elif mode == "DEPS":
                    deps.append(w)
            libraries[os.path.relpath(dirpath, root)] = (m.group(1), deps)

by_name = {name: folder for folder, (name, _) in libraries.items()}

# Interface libraries that stand for others (target_link_libraries(X INTERFACE ...)).
interface_re = re.compile(r"target_link_libraries\(\s*(\w+)\s+INTERFACE\s+([^)]*)\)")
aliases = {}
for dirpath, dirnames, filenames in os.walk(root):
    dirnames[:] = [d for d in dirnames if d not in skip_dirs and not d.startswith(".")]
    if "CMakeLists.txt" in filenames:
        for m in interface_re.finditer(open(os.path.join(dirpath, "CMakeLists.txt")).read()):
            aliases[m.group(1)] = m.group(2).split()


def closure(name, seen=None):
    seen = set() if seen is None else seen
    folder = by_name.get(name)
    if folder is None and name not in aliases:
        return seen
    for d in (libraries[folder][1] if folder is not None else aliases[name]):
        if d not in seen:
            seen.add(d)
            closure(d, seen)
    return seen


reach = {name: closure(name) for name in by_name}


def owner(rel):
    """The library that owns a file: the one whose folder is the longest prefix, where
    files under a tests/ folder belong to no library (tests may use anything)."""
    parts = rel.split(os.sep)
    if "tests" in parts or "testing" in parts:
        return None
    best = None
    for folder in libraries:
        if rel.startswith(folder + os.sep) and (best is None or len(folder) > len(best)):
            # A library's own sub-folders that are libraries themselves own their files.
            best = folder
    return libraries[best][0] if best else None


problems = []
units = {}  # header -> set of headers it includes
for dirpath, dirnames, filenames in os.walk(root):
    dirnames[:] = [d for d in dirnames if d not in skip_dirs and not d.startswith(".")]
    for f in filenames:
        if not f.endswith((".cpp", ".h")):
            continue
        path = os.path.join(dirpath, f)
        rel = os.path.relpath(path, root)
        text = open(path, encoding="latin-1").read()
        lib = owner(rel)
        edges = units.setdefault(rel, set()) if rel.endswith(".h") else set()
        for inc in include_re.findall(text):
            if not os.path.exists(os.path.join(root, inc)):
                continue
            target = owner(inc)
            if inc.endswith(".h"):
                edges.add(inc)
            if lib and target and target != lib and target not in reach.get(lib, set()):
                problems.append(f"{rel}: includes {inc} of {target}, which {lib} does not depend on")
        in_qt_folder = "qt" in rel.split(os.sep)[:-1]
        for inc in system_re.findall(text):
            if not rel.startswith("platform" + os.sep) and posix_headers.search(inc):
                problems.append(f"{rel}: includes the POSIX header <{inc}> outside platform/")
            if not in_qt_folder and qt_headers.search(inc):
                problems.append(f"{rel}: includes the Qt header <{inc}> outside a qt/ folder")

# Folder sizes, the map of the tree, and handlers kept out of the engines.
max_sources = 80
not_mapped = {".", "tests"}
mapped = set(re.findall(r"^- `([^`]+)/`", open(os.path.join(root, "ARCHITECTURE.md")).read(), re.M))
for dirpath, dirnames, filenames in os.walk(root):
    dirnames[:] = [d for d in dirnames if d not in {".git", "build", "corpus", "fixtures", "__pycache__"} and not d.startswith((".", "build"))]
    rel = os.path.relpath(dirpath, root)
    parts = rel.split(os.sep)
    if "tests" in parts:
        continue
    sources = [f for f in filenames if f.endswith((".cpp", ".h"))]
    if len(sources) > max_sources:
        problems.append(f"{rel}: {len(sources)} source files, more than {max_sources}")
    if rel not in not_mapped and rel.replace(os.sep, "/") not in mapped:
        problems.append(f"{rel}: no line in ARCHITECTURE.md")
    if parts[0] == "estimation":
        for f in sources:
            if "RegisterInstructionHandler" in open(os.path.join(dirpath, f), encoding="latin-1").read():
                problems.append(f"{os.path.join(rel, f)}: registers an instruction handler inside estimation/")

# Cycles between headers (Tarjan's strongly connected components).
index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
sys.setrecursionlimit(100000)


def visit(v):
    index[v] = low[v] = counter[0]
    counter[0] += 1
    stack.append(v)
    on_stack.add(v)
    for w in units.get(v, ()):
        if w == v or w not in units:
            continue
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        component = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            component.append(w)
            if w == v:
                break
        if len(component) > 1:
            problems.append("include cycle: " + " -> ".join(sorted(component)))


for u in list(units):
    if u not in index:
        visit(u)

for p in problems:
    print(p)
print(f"layer check: {len(libraries)} libraries, {len(units)} headers, {len(problems)} problems")
sys.exit(1 if problems else 0)
