#!/usr/bin/env python3
"""Renders the demo book's two videos into book/assets/movieclips/ (H.264 + AAC in MP4).

Each video is a folder of SVG layers beside this script, a music recipe built with the
book's sound kit (tools/sounds), and a filter graph that moves, fades and joins the
layers. Every step runs single-threaded with FFmpeg's bit-exact flags, so the files are
the same byte for byte on every run. Run: tools/video/make_videos.py [NAME...]
Needs rsvg-convert, sox and the ffmpeg tool (scripts/setup installs them).
"""

import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tools" / "sounds"))
from make_sounds import bell, wide  # noqa: E402
from soxkit import Kit  # noqa: E402
sys.path.insert(0, str(ROOT / "tools" / "art"))
from make_art import font_env  # noqa: E402  (the book's fonts first, as the pictures use them)

OUT = ROOT / "book" / "assets" / "movieclips"
FPS = 30
SIZE = (720, 1280)  # phones scale it to their screen; half the pixels of 1080x1920 to decode


# --- music ------------------------------------------------------------------------------

def intro_music(k: Kit, length: float):
    """The opening titles: wind over the fen and a low drone, a bell at each new shot,
    strings in D minor rising under the title."""
    def side(k, i):
        wind = k.fx(k.noise("brown", 30 + 50 * i, length), "bandpass", 400 + 80 * i, "1.2q",
                    "tremolo", 0.08, 60, "gain", 6)
        drone = k.mix((k.synth(length, "sine", 55), 0.35), (k.synth(length, "sine", 82.4), 0.18),
                      (k.synth(length, "sine", 110 + 0.6 * i), 0.14))
        drone = k.fx(drone, "tremolo", 0.1, 40)
        toll = k.fx(bell(k, 146.8, 7, 1.2), "lowpass", 1500, "reverb", 80, 60, 100, 100, 40)
        low_toll = k.fx(bell(k, 110, 8, 1.4), "lowpass", 1200, "reverb", 85, 60, 100, 100, 50)
        tolls = k.place(length, [(toll, 0.6 + 0.2 * i, 0.22), (toll, 8.4 + 0.2 * i, 0.2),
                                 (low_toll, 16.4 + 0.2 * i, 0.3)])
        notes = [146.8, 174.6, 220.0] if i == 0 else [147.2, 174.2, 220.5]
        strings = k.mix(*[(k.synth(9, "sawtooth", f), 0.16) for f in notes])
        strings = k.fx(strings, "lowpass", 900, "lowpass", 1400, "fade", "q", 4, 9, 2.5, "reverb", 70, 40, 100)
        strings = k.place(length, [(strings, 14.5, 0.8)])
        return k.mix((wind, 0.7), (drone, 1.0), (tolls, 1.0), (strings, 1.0))
    return k.fx(wide(k, side), "fade", "q", 2, length, 2.5, "gain", "-n", -3)


def final_music(k: Kit, length: float):
    """Dawn: a warm D major chord breathing in, one bell, the wind gone quiet."""
    def side(k, i):
        notes = [146.8, 185.0, 220.0, 293.7] if i == 0 else [147.1, 184.7, 220.4, 293.3]
        pad = k.mix(*[(k.synth(length, "sine", f), 0.14) for f in notes])
        pad = k.fx(pad, "tremolo", 0.2, 25, "reverb", 60, 40, 100)
        toll = k.fx(bell(k, 293.7, 6, 1.0), "lowpass", 2400, "reverb", 70, 50, 100, 100, 30)
        tolls = k.place(length, [(toll, 1.2 + 0.15 * i, 0.18)])
        air = k.fx(k.noise("pink", 300 + 40 * i, length), "lowpass", 700, "gain", -14)
        return k.mix((pad, 1.0), (tolls, 1.0), (air, 0.5))
    return k.fx(wide(k, side), "fade", "q", 1.5, length, 2, "gain", "-n", -4)


# --- pictures ---------------------------------------------------------------------------

# Layers of each video: SVG name -> its order as an ffmpeg input (after the music).
INTRO_LAYERS = ["marsh", "house", "marsh", "fog", "title"]
# The opening titles, 24 s: the fen (0-9 s), the causeway and the dark house (8-17 s),
# the fen again with the title (16-24 s); fog drifts through all three, shots cross-fade
# over a second, and the whole fades in from and out to black.
INTRO_GRAPH = (
    "[3:v]split=3[f1][f2][f3];"
    "[0:v][f1]overlay=x='-t*16':y=0:shortest=1,fade=in:st=0:d=2.5[s1];"
    "[1:v]crop=720:1280:x='80*t/9':y='142-142*t/9'[h];"
    "[h][f2]overlay=x='-180-t*16':y=80:shortest=1[s2];"
    "[2:v]eq=brightness=-0.06:saturation=0.85[m];"
    "[m][f3]overlay=x='-360-t*16':y=0:shortest=1[m3];"
    "[4:v]format=rgba,fade=in:st=1.5:d=2.5:alpha=1[t];"
    "[m3][t]overlay=0:0:shortest=1,fade=out:st=6.3:d=1.7[s3];"
    "[s1][s2]xfade=transition=fade:duration=1:offset=8[a];"
    "[a][s3]xfade=transition=fade:duration=1:offset=16,format=yuv420p[v]"
)
INTRO_SECONDS = [9, 9, 8, 24, 8]

FINAL_LAYERS = ["dawn", "flames"]
# The finale, 10 s: dawn over the village and the house; the candles come back one
# glow at a time (the flames layer fades in), and the picture fades to the page.
FINAL_GRAPH = (
    "[1:v]format=rgba,fade=in:st=2:d=4:alpha=1[fl];"
    "[0:v][fl]overlay=0:0:shortest=1,fade=in:st=0:d=1.5,fade=out:st=8.5:d=1.5,format=yuv420p[v]"
)
FINAL_SECONDS = [10, 10]


@dataclass
class Video:
    name: str
    folder: str
    layers: list
    seconds: list
    graph: str
    length: float
    music: Callable


VIDEOS = [
    Video("videoinicial.mp4", "videoinicial", INTRO_LAYERS, INTRO_SECONDS, INTRO_GRAPH, 24, intro_music),
    Video("videofinal.mp4", "videofinal", FINAL_LAYERS, FINAL_SECONDS, FINAL_GRAPH, 10, final_music),
]


def run(*cmd, env=None):
    subprocess.run([str(c) for c in cmd], check=True, env=env)


def make(v: Video, tmp: Path, env):
    pictures = {}
    for layer in dict.fromkeys(v.layers):
        png = tmp / f"{v.folder}_{layer}.png"
        run("rsvg-convert", HERE / v.folder / f"{layer}.svg", "-o", png, env=env)
        pictures[layer] = png
    k = Kit(tmp)
    music = v.music(k, v.length)
    inputs = []
    for layer, seconds in zip(v.layers, v.seconds):
        inputs += ["-loop", "1", "-framerate", FPS, "-t", seconds, "-i", pictures[layer]]
    out = OUT / v.name
    run("ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-threads", "1", "-filter_threads", "1",
        "-filter_complex_threads", "1", *inputs, "-i", music,
        "-filter_complex", v.graph, "-map", "[v]", "-map", f"{len(v.layers)}:a",
        "-t", v.length, "-r", FPS, "-s", f"{SIZE[0]}x{SIZE[1]}",
        "-c:v", "libx264", "-preset", "slow", "-crf", "23", "-pix_fmt", "yuv420p", "-profile:v", "high",
        "-g", FPS * 2, "-x264-params", "threads=1",
        "-c:a", "aac", "-b:a", "96k", "-ar", "44100",
        "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1",
        "-movflags", "+faststart", out)
    print(f"{v.name:20s} {v.length:4.0f} s  {out.stat().st_size / 1e6:5.2f} MB")


def main(names):
    chosen = [v for v in VIDEOS if not names or v.name in names or Path(v.name).stem in names]
    if names and len(chosen) < len(set(names)):
        sys.exit("make_videos: unknown video among " + ", ".join(names))
    with tempfile.TemporaryDirectory() as t:
        tmp = Path(t)
        env = font_env(tmp)
        for v in chosen:
            make(v, tmp, env)


if __name__ == "__main__":
    main(sys.argv[1:])
