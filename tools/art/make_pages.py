#!/usr/bin/env python3
"""Rebuilds the page animations of the demo book and their snapshots.

Each animation has a folder pages/<ClipName>/ holding its drawn parts (*.svg) and its
clip source <ClipName>.clipsrc. For each folder this script:
  1. renders every part to a PNG beside it (the size the SVG gives, palette PNG);
  2. packs the source with clippack into book/assets/movieclips/<ClipName>.clip;
  3. writes the snapshots, stills of the clip's first state at 512x909, into
     book/assets/movieclips/. By default one, <ClipName>_Snapshot.png; a source line
         #snapshot FILE [hide=PATH,PATH...]
     asks for FILE instead (several lines for several stills, children named by hide=
     left out of that one), and "#snapshot none" for no snapshot. A page that shows only
     a still says "#still": its clip is packed for the snapshot and not kept in the book.

    tools/art/make_pages.py                 # every page animation
    tools/art/make_pages.py Anime_Page008   # some, by name

clippack and clipstill come from a build folder: $GW_TOOLS (a folder holding both, or
the build folder), else the first build/*/ of the repository that has them. The output
is the same byte for byte on every run.
"""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from make_art import font_env, run  # noqa: E402

ROOT = HERE.parent.parent
PAGES = HERE / "pages"
OUT = ROOT / "book" / "assets" / "movieclips"
SNAPSHOT_SIZE = (512, 909)
SNAPSHOT_LINE = re.compile(r"^\s*#snapshot\s+(\S+)(?:\s+hide=(\S+))?\s*$")


def find_tool(name):
    candidates = []
    if os.environ.get("GW_TOOLS"):
        base = Path(os.environ["GW_TOOLS"])
        candidates += [base / name, base / "tools" / name / name]
    candidates += sorted(ROOT.glob(f"build/*/tools/{name}/{name}"))
    for c in candidates:
        if c.is_file() and os.access(c, os.X_OK):
            return str(c)
    sys.exit(f"make_pages: {name} not found; build it (cmake --build build/<dir> --target {name}) "
             "or set GW_TOOLS")


def svg_size(svg: Path):
    head = svg.read_text(encoding="utf-8")[:2000]
    m = re.search(r"<svg\b[^>]*>", head, re.S)
    if not m:
        sys.exit(f"make_pages: {svg}: no <svg> element")
    tag = m.group(0)
    w = re.search(r'\bwidth="(\d+)"', tag)
    h = re.search(r'\bheight="(\d+)"', tag)
    if not (w and h):
        sys.exit(f"make_pages: {svg}: give the root element whole-pixel width and height")
    return int(w.group(1)), int(h.group(1))


def quantise(src: Path, out: Path, tmp: Path):
    # pngquant keeps a full alpha table, so soft edges survive the palette.
    flat = tmp / (out.name + ".flat.png")
    run("convert", str(src), "-strip", "-define", "png:exclude-chunks=date,time", "PNG32:" + str(flat))
    run("pngquant", "--force", "--strip", "--speed", "1", "--quality", "60-95", "--output", str(out), "256",
        str(flat))


def snapshots(name: str, source: Path):
    wanted = []
    for line in source.read_text(encoding="utf-8").splitlines():
        m = SNAPSHOT_LINE.match(line)
        if not m:
            continue
        if m.group(1) == "none":
            return []
        hide = m.group(2).split(",") if m.group(2) else []
        wanted.append((m.group(1), hide))
    return wanted or [(f"{name}_Snapshot.png", [])]


def make(folder: Path, tmp: Path, env, clippack: str, clipstill: str):
    name = folder.name
    source = folder / f"{name}.clipsrc"
    if not source.is_file():
        sys.exit(f"make_pages: {folder} has no {source.name}")
    for svg in sorted(folder.glob("*.svg")):
        w, h = svg_size(svg)
        rendered = tmp / f"{name}.{svg.stem}.png"
        run("rsvg-convert", "-w", str(w), "-h", str(h), str(svg), "-o", str(rendered), env=env)
        quantise(rendered, svg.with_suffix(".png"), tmp)
    still_only = any(l.strip() == "#still" for l in source.read_text(encoding="utf-8").splitlines())
    packed = (tmp if still_only else OUT) / f"{name}.clip"
    run(clippack, str(source), "-o", str(packed))
    line = f"{name + ' (still)' if still_only else name + '.clip':36s} {packed.stat().st_size // 1024} KB"
    for file, hide in snapshots(name, source):
        still = tmp / file
        args = [clipstill, str(packed), str(still), *map(str, SNAPSHOT_SIZE)]
        for path in hide:
            args += ["--hide", path]
        run(*args)
        quantise(still, OUT / file, tmp)
        line += f", {file} {(OUT / file).stat().st_size // 1024} KB"
    print(line)


def main(names):
    folders = sorted(p for p in PAGES.iterdir() if p.is_dir()) if PAGES.is_dir() else []
    if names:
        unknown = set(names) - {f.name for f in folders}
        if unknown:
            sys.exit("make_pages: no such page animation: " + ", ".join(sorted(unknown)))
        folders = [f for f in folders if f.name in names]
    clippack, clipstill = find_tool("clippack"), find_tool("clipstill")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as t:
        tmp = Path(t)
        env = font_env(tmp)
        for folder in folders:
            make(folder, tmp, env, clippack, clipstill)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except subprocess.CalledProcessError as e:
        sys.exit(f"make_pages: {e.cmd[0]} failed (exit {e.returncode})")
