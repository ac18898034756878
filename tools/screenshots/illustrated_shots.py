#!/usr/bin/env python3
"""Screenshots of illustrated pages in docs/screenshots/ (pageNNN-illustrated.png, 540 x 960).

Each page is reached the way a restored reading reaches it: the path is the shortest way
to it through the story graph, stored, then the book is relaunched on it. The shot is taken
once the page has settled and its animation has played for a few seconds.

Usage: tools/screenshots/illustrated_shots.py BUILD_DIR [PAGE...]
"""
import subprocess
import sys
import tempfile
from collections import deque
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(ROOT / "tools" / "randomreader"))
from random_reader import GRAPH  # noqa: E402  the story graph, read from the reader's table

PAGES = [1, 2, 3, 8, 9, 17, 21, 22, 28, 29, 41, 49, 58, 62, 63, 70, 99]
INTRO = 105
SECONDS_ON_PAGE = 4
# What the reader does on a page before the shot: the pages whose picture answers a touch
# are shown answering it (540 x 960 coordinates, on the picture).
REACTIONS = {
    3: ["down 270 700", "seconds 2", "up 270 700", "seconds 1"],  # the breath held, the thunder, his eyes open
    28: ["down 270 780", "seconds 2"],  # the match burns while the finger stays on it
    29: ["tap 270 650", "seconds 3"],  # the sheet pulled away
    49: ["tap 270 450", "seconds 1.5", "tap 270 450", "seconds 1.5"],  # the match struck, the wick lit
    58: ["down 270 505", "seconds 2"],  # an eye to the knothole
    62: ["tap 270 600", "seconds 2"],  # the curtains open
    63: ["tap 270 700", "seconds 2"],  # the pram comes
    70: ["down 270 560", "seconds 2", "up 270 560", "seconds 1"],  # the hatch drops open
    99: ["tap 270 430", "seconds 1.5"],  # the first flame flares
}


def way_to(page):
    """Pages from 1 to `page` along the story graph, fewest turns first."""
    before = {1: None}
    todo = deque([1])
    while todo:
        p = todo.popleft()
        for q in GRAPH[p]:
            if q not in before:
                before[q] = p
                todo.append(q)
    if page not in before:
        raise SystemExit(f"page {page} cannot be reached from page 1")
    way = [page]
    while before[way[-1]] is not None:
        way.append(before[way[-1]])
    return way[::-1]


def script(page):
    pages = [0, 0, INTRO, 0] + way_to(page)
    modes = [0, 0, 3] + [0] * (len(pages) - 3)
    return "\n".join([
        f"store set currentPath [{','.join(map(str, pages))}]",
        f"store set currentPathAccesMode [{','.join(map(str, modes))}]",
        "store set VideoShowed true",
        'store set userName "Ann"',
        "relaunch",
        "settle",
        f"seconds {SECONDS_ON_PAGE}",
        *REACTIONS.get(page, []),
        "shot page.png",
        "",
    ])


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    build = Path(sys.argv[1]).resolve()
    pages = [int(p) for p in sys.argv[2:]] or PAGES
    out = ROOT / "docs" / "screenshots"
    for page in pages:
        with tempfile.TemporaryDirectory() as work:
            subprocess.run([str(build / "src" / "app" / "gloamwick"), "--book", str(ROOT / "book"),
                            "--data", f"{work}/data", "--size", "540x960", "--script", "-"],
                           input=script(page), text=True, cwd=work, check=True, stdout=subprocess.DEVNULL)
            subprocess.run(["pngquant", "--force", "--nofs", "--quality", "40-80", "--output",
                            str(out / f"page{page:03d}-illustrated.png"), f"{work}/page.png"], check=True)


if __name__ == "__main__":
    main()
