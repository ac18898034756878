#!/usr/bin/env python3
"""Rebuilds the scratch pages' two pictures from their drawn sources.

A scratch page shows a picture underneath and a front picture the reader scratches
away. Each has a folder stills/<Name>/ holding background.svg (underneath) and front.svg
(the cover; it may draw background.svg into itself). This script renders them at the
snapshot size, 512x909, into book/assets/movieclips/<Name>_Background.png and
<Name>_Front.png as palette PNGs.

    tools/art/make_stills.py                 # every scratch page
    tools/art/make_stills.py Anime_Page044   # some, by name

The output is the same byte for byte on every run.
"""

import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from make_art import font_env, run  # noqa: E402

ROOT = HERE.parent.parent
STILLS_DIR = HERE / "stills"
OUT = ROOT / "book" / "assets" / "movieclips"
SIZE = (512, 909)
STILLS = ["Anime_Page044", "Anime_Page080"]
PARTS = [("background.svg", "_Background.png"), ("front.svg", "_Front.png")]


def render(name: str, tmp: Path, env):
    folder = STILLS_DIR / name
    for source, suffix in PARTS:
        svg = folder / source
        if not svg.is_file():
            sys.exit(f"make_stills: {svg}: missing")
        rendered = tmp / f"{name}{suffix}"
        flat = tmp / f"{name}{suffix}.flat.png"
        out = OUT / f"{name}{suffix}"
        # Rendered from inside the folder, so front.svg finds background.svg.
        run("rsvg-convert", "-w", str(SIZE[0]), "-h", str(SIZE[1]), str(svg), "-o", str(rendered), env=env)
        run("convert", str(rendered), "-strip", "-define", "png:exclude-chunks=date,time", "PNG32:" + str(flat))
        # pngquant keeps a full alpha table, so the soft edges survive the palette.
        run("pngquant", "--force", "--strip", "--speed", "1", "--quality", "70-95", "--output", str(out), "256",
            str(flat))
        print(f"{out.relative_to(ROOT)}: {out.stat().st_size} bytes")


def main(argv):
    names = argv or STILLS
    unknown = [n for n in names if n not in STILLS]
    if unknown:
        sys.exit(f"make_stills: not a scratch page: {', '.join(unknown)} (known: {', '.join(STILLS)})")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as t:
        tmp = Path(t)
        env = font_env(tmp)
        for name in names:
            render(name, tmp, env)


if __name__ == "__main__":
    main(sys.argv[1:])
