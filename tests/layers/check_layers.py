#!/usr/bin/env python3
"""Fails when a file under src/ includes from a layer above its own.

Layers, lowest first: runtime, orv (the reader's core), pages (the page families),
the shell (src/ORVENG*), app. A file may include its own layer and those below.
Inside runtime, a module may include only the modules its CMakeLists.txt links
(and what they link in turn); runtime/common is header-only and open to all.
Reader code (orv, pages, the shell) includes no library header, only the C++
standard library and our own folders.

usage: check_layers.py SRC_DIR
"""
import re
import sys
from pathlib import Path

LAYERS = ["runtime", "orv", "pages", "shell", "app"]
READER = {"orv", "pages", "shell"}
OPEN_MODULES = {"common"}
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def layer_of(rel):
    """The layer of a path relative to src/ (a file or an include), or None."""
    head = rel.parts[0]
    if head.startswith("ORVENG"):
        return "shell"
    return head if head in LAYERS else None


def module_links(src):
    """Runtime module folder -> module folders its CMakeLists.txt links, transitively."""
    runtime = src / "runtime"
    folders = {p.parent.name for p in runtime.glob("*/CMakeLists.txt")}
    direct = {}
    for folder in folders:
        text = (runtime / folder / "CMakeLists.txt").read_text()
        text = "\n".join(line.split("#", 1)[0] for line in text.splitlines())
        linked = set()
        for target in re.findall(r"\brt_(\w+)", text):
            # rt_clip_format lives in clip/: it names its own folder.
            owner = next((f for f in folders if target == f or target.startswith(f + "_")), None)
            if owner and owner != folder:
                linked.add(owner)
        direct[folder] = linked

    closed = {}

    def close(folder, seen):
        if folder in closed:
            return closed[folder]
        if folder in seen:
            raise SystemExit("layers: runtime modules link in a cycle: " + " -> ".join(seen + [folder]))
        reach = set()
        for dep in direct.get(folder, ()):
            reach |= {dep} | close(dep, seen + [folder])
        closed[folder] = reach
        return reach

    for folder in sorted(folders):
        close(folder, [])
    return closed


def check(src):
    links = module_links(src)
    problems = []
    files = sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
    for path in files:
        rel = path.relative_to(src)
        own = layer_of(rel)
        if own is None:
            continue
        own_module = rel.parts[1] if own == "runtime" and len(rel.parts) > 2 else None
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            where = f"{rel}:{number}"
            quoted = QUOTED.match(line)
            if quoted:
                target = Path(quoted.group(1))
                if len(target.parts) < 2:
                    continue  # a neighbour in the same folder
                theirs = layer_of(target)
                if theirs is None:
                    continue
                if LAYERS.index(theirs) > LAYERS.index(own):
                    problems.append(f"{where}: {own} includes {target} from the {theirs} layer above it")
                elif own_module and theirs == "runtime" and len(target.parts) > 2:
                    module = target.parts[1]
                    if module != own_module and module not in OPEN_MODULES and module not in links.get(own_module, ()):
                        problems.append(f"{where}: runtime/{own_module} includes {target}, "
                                        f"but its CMakeLists.txt does not link rt_{module}")
                continue
            angled = ANGLED.match(line)
            if angled and own in READER:
                header = angled.group(1)
                if "/" in header or "." in header:
                    problems.append(f"{where}: {own} includes the library header <{header}>; "
                                    "reader code reaches libraries through src/runtime")
    return problems


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    src = Path(argv[1])
    if not (src / "runtime").is_dir():
        sys.exit(f"layers: {src} has no runtime/ folder")
    problems = check(src)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} include(s) against the layers")
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
