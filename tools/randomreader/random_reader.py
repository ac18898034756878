#!/usr/bin/env python3
"""A story-aware random reader: drives `gloamwick --script -` on one data folder, choosing
each gesture from where the last one left the reader (forks, deaths, the name screen, the
map, open alerts), and checks after every gesture that the reader can always get out:

- the reading path's two sequences have the same length, hold only the book's pages and
  access modes, and every forward step follows an edge of the story graph;
- the page window holds no page twice and, in the book, holds the current page;
- once things have settled with nothing on the screen waiting for the reader (no message,
  no name screen, no alert, no death under way), the sheet is idle and the strips are on.

The robot runs on standard input, one gesture at a time, so each gesture is chosen from
the state the last one left. Now and then the app is relaunched, or killed (kill -9) in the
middle of a gesture's work and started again on the same data folder. A sanitizer report or a crash is a
finding. The same seed gives the same gestures.

usage: random_reader.py --gloamwick BIN [--book DIR] [--seeds 1,2] [--steps N]
                        [--kill-share 0.03] [--report FILE]
Prints the figures; exit status 1 when any invariant failed or any finding was made.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
W, H = 1080, 1920
ACCESS_MODES = {0, 1, 2, 3}


def story_graph():
    """The successors of every page, read from the reader's own table."""
    text = (ROOT / "src" / "orv" / "StoryGraph.cpp").read_text()
    body = text[text.index("paths = {") + len("paths = {"):]
    body = body[: body.index("};")]
    body = re.sub(r"//[^\n]*", "", body)
    cells = re.findall(r"\{([^{}]*)\}", body)
    graph = [[int(n) for n in cell.replace(" ", "").split(",") if n] for cell in cells]
    assert len(graph) == 121, f"story graph has {len(graph)} pages"
    return graph


GRAPH = story_graph()
FORKS = {p for p, nxt in enumerate(GRAPH) if len(nxt) == 2}
DEATHS = {p for p, nxt in enumerate(GRAPH) if not nxt}


def path_problems(pages, modes):
    if len(pages) != len(modes):
        return [f"{len(pages)} pages but {len(modes)} modes"]
    problems = []
    in_seed = True
    for i, (page, mode) in enumerate(zip(pages, modes)):
        if not 0 <= page < len(GRAPH):
            problems.append(f"step {i}: page {page} is not in the book")
            continue
        if mode not in ACCESS_MODES:
            problems.append(f"step {i}: mode {mode}")
        in_seed = in_seed and i < 2 and page == 0 and mode == 0
        if mode == 0 and not in_seed:
            if i == 0 or page not in GRAPH[pages[i - 1]]:
                problems.append(f"step {i}: forward to {page} from {pages[i - 1] if i else 'nowhere'}")
    return problems


def state_problems(s, settled):
    out = path_problems(s.get("currentPath", []), s.get("currentPathAccesMode", []))
    window = [p for p in s.get("loadedPagesNum", []) if p != -1]
    if len(window) != len(set(window)):
        out.append(f"page window holds a page twice: {s['loadedPagesNum']}")
    book = s.get("mode") == "book"
    if book and s.get("currentPageNum", -1) not in window:
        out.append(f"page {s.get('currentPageNum')} is current but not in the window {s.get('loadedPagesNum')}")
    waiting = (s.get("message") or s.get("nameEntry") or s.get("alert") or s.get("lockedInDead")
               or s.get("restarting") or not s.get("stageVisible", True))
    sheet = s.get("sheet", {})
    if settled and book and not waiting:
        if sheet.get("onMovement") or sheet.get("onPaging") or sheet.get("onBackPaging"):
            out.append("the sheet is still moving once everything has settled")
        if not sheet.get("enabledSensorPages"):
            out.append(f"the strips are off on page {s.get('currentPageNum')} with nothing on the screen")
    return out


class Reader:
    def __init__(self, args, seed):
        self.args = args
        self.rng = random.Random(seed)
        self.seed = seed
        self.data = Path(tempfile.mkdtemp(prefix=f"gw-random-{seed}-"))
        self.last = None
        self.commands = 0
        self.frames = 0
        self.reached = set()
        self.failures = []
        self.findings = []
        self.kills = 0
        self.relaunches = 0
        self.sim = {}
        self.runs = 0
        self.steps = 0
        self.lastFrame = 0

    # --- gestures ---------------------------------------------------------------------
    def strip_y(self, forward):
        dims = (self.last or {}).get("sheet", {}).get("pagerPercentDimension") or [-1, -1, -1, -1]
        height, top = (dims[0], dims[1]) if forward else (dims[2], dims[3])
        top = 0 if top < 0 else top * H / 100
        height = H if height < 0 else height * H / 100
        return int(top + height * self.rng.uniform(0.25, 0.75)) if height >= 2 else int(top)

    def step(self):
        """The next gesture, from what the reader last showed, updated with what the
        gestures chosen since are expected to have done."""
        s = self.sim
        r = self.rng.random
        page = s.get("currentPageNum", -1)
        if s.get("alert"):
            buttons = len(s["alert"].get("buttons", [])) or 1
            s["alert"] = None
            return [f"alert {self.rng.randrange(buttons)}"]
        if s.get("nameEntry"):
            s["nameEntry"] = None
            return [self.rng.choice(['type "Ann"', 'type " "', 'type "<b>Ann</b> & Co"', 'type "Zoë"']), "key Return"]
        if s.get("mode") == "map":
            if r() < 0.6:
                return [f"tap {self.rng.randrange(W)} {self.rng.randrange(H)}", "frames 10"]
            s["mode"] = "book"
            return ["tilt default", "seconds 2"]
        roll = r()
        if page in FORKS and roll < 0.35:
            return [f"tap {int(W * self.rng.choice([0.3, 0.7]))} {int(H * 0.86)}", "frames 5"]
        if roll < 0.55:
            y = self.strip_y(True)
            return [f"drag {W - 10} {y} {self.rng.randrange(100, 500)} {y} {self.rng.randrange(4, 12)}"]
        if roll < 0.63:
            y = self.strip_y(False)
            return [f"drag 10 {y} {self.rng.randrange(600, 1000)} {y} {self.rng.randrange(3, 8)}"]
        if roll < 0.75:
            x, y = self.rng.randrange(W), self.rng.randrange(H)
            return [f"tap {x} {y}"]
        if roll < 0.82:
            x1, y1, x2, y2 = (self.rng.randrange(100, W - 100) for _ in range(4))
            return [f"drag {x1} {y1 + 400} {x2} {y2 + 400} {self.rng.randrange(3, 15)}"]
        if roll < 0.90:
            s["mode"] = "map"
            return [f"tilt {self.rng.choice(['rotatedLeft', 'rotatedRight'])}", "seconds 2"]
        if roll < 0.95:
            self.relaunches += 1
            return ["relaunch"]
        return [f"seconds {self.rng.choice([1, 3, 7, 20])}"]

    # --- running --------------------------------------------------------------------
    def start(self):
        self.err = tempfile.TemporaryFile(mode="w+")
        cmd = [self.args.gloamwick, "--book", self.args.book, "--data", str(self.data / "data"), "--script", "-"]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     text=True, errors="replace", bufsize=1, start_new_session=True)
        self.runs += 1
        self.sent = []

    def finish(self, killed=False):
        """Ends the process (closing its script, or with SIGKILL) and looks for findings."""
        if killed:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.kills += 1
        else:
            self.proc.stdin.close()
        try:
            self.proc.wait(timeout=120)
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
            self.findings.append(f"seed {self.seed}: the reader did not end in 120 s")
        self.err.seek(0)
        err = self.err.read()
        self.err.close()
        code = self.proc.returncode
        if "Sanitizer" in err or "runtime error" in err or (code != 0 and not (killed and code == -signal.SIGKILL)):
            lines = [l for l in err.splitlines() if "ERROR" in l or "runtime error" in l or "SUMMARY" in l]
            self.findings.append(f"seed {self.seed} run {self.runs}: exit {code}: {' | '.join(lines[:3]) or err[-300:]}")
            if self.args.keep:
                # What this process was sent, to replay (on a fresh folder when it was the first run).
                keep = Path(self.args.keep)
                keep.mkdir(parents=True, exist_ok=True)
                stem = keep / f"seed{self.seed}-run{self.runs}"
                stem.with_suffix(".robot").write_text("\n".join(self.sent) + "\n")
                stem.with_suffix(".err").write_text(err)

    def send(self, lines):
        """Runs one gesture, lets it settle, and checks the state it leaves."""
        self.commands += len(lines) + 2
        try:
            self.sent += lines + ["settle 900", "state"]
            self.proc.stdin.write("\n".join(lines + ["settle 900", "state"]) + "\n")
            self.proc.stdin.flush()
            answer = self.proc.stdout.readline()
        except (BrokenPipeError, OSError):
            answer = ""
        if not answer:
            self.findings.append(f"seed {self.seed} step {self.steps}: the reader ended during {lines}")
            self.finish()
            self.start()
            return
        state = json.loads(answer)
        self.steps += 1
        for problem in state_problems(state, settled=True):
            self.failures.append(f"seed {self.seed} step {self.steps} after {lines}: {problem}")
        self.reached.update(p for p in state.get("currentPath", []) if 0 <= p < len(GRAPH))
        self.frames += max(0, state.get("frame", 0) - self.lastFrame)
        self.lastFrame = state.get("frame", 0)
        self.last = state

    def run(self):
        self.start()
        for _ in range(self.args.steps):
            self.sim = dict(self.last or {})
            gesture = self.step()
            if self.rng.random() < self.args.kill_share:
                # Killed in the middle of the gesture's work (a turn saving the path, a
                # thumbnail being written), then started again on the same folder.
                self.proc.stdin.write("\n".join(gesture + ["settle 900"]) + "\n")
                self.proc.stdin.flush()
                time.sleep(self.rng.uniform(0, 0.4))
                self.finish(killed=True)
                self.start()
                self.lastFrame = 0
                self.send([])
                continue
            if gesture == ["relaunch"]:
                self.lastFrame = 0
            self.send(gesture)
        self.finish()
        shutil.rmtree(self.data, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--gloamwick", required=True)
    p.add_argument("--book", default=str(ROOT / "book"))
    p.add_argument("--seeds", default="1")
    p.add_argument("--steps", type=int, default=200, help="gestures per seed")
    p.add_argument("--kill-share", type=float, default=0.03)
    p.add_argument("--report")
    p.add_argument("--keep", help="folder for the script and the errors of every run with a finding")
    args = p.parse_args()

    readers = []
    for seed in (int(s) for s in args.seeds.split(",")):
        reader = Reader(args, seed)
        reader.run()
        readers.append(reader)
    reached = set().union(*(r.reached for r in readers))
    failures = [f for r in readers for f in r.failures]
    findings = [f for r in readers for f in r.findings]
    figures = {
        "seeds": [r.seed for r in readers],
        "commands": sum(r.commands for r in readers),
        "virtualHours": round(sum(r.frames for r in readers) / 30 / 3600, 3),
        "gestures": sum(r.steps for r in readers),
        "relaunches": sum(r.relaunches for r in readers),
        "kills": sum(r.kills for r in readers),
        "pagesReached": len(reached),
        "pagesNotReached": sorted(set(range(len(GRAPH))) - reached),
        "invariantFailures": len(failures),
        "findings": len(findings),
    }
    for line in failures[:40] + findings[:40]:
        print(line)
    print(json.dumps(figures))
    if args.report:
        Path(args.report).write_text(json.dumps({"figures": figures, "failures": failures, "findings": findings}, indent=1))
    return 1 if failures or findings else 0


if __name__ == "__main__":
    sys.exit(main())
