#!/usr/bin/env python3
"""Regenerates the demo book's shared pictures into book/assets/common/.

Sources: svg/*.svg (drawn by hand) and the paper recipes of paper.py and mapart.py.
Each picture is rendered with rsvg-convert and finished with ImageMagick (palette PNG,
JPEG, downscaled copies). Run from anywhere: tools/art/make_art.py [NAME...]
"""

import os
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import paper  # noqa: E402
import mapart  # noqa: E402

ROOT = HERE.parent.parent
OUT = ROOT / "book" / "assets" / "common"
FONTS = ROOT / "book" / "assets" / "fonts"


@dataclass
class Picture:
    name: str          # file name in book/assets/common/
    source: str        # svg/<file>, or paper:<key>, or map:<key>
    width: int
    height: int
    finish: str = "rgba"  # rgba | rgb (no alpha at all) | palette | palette-alpha | jpeg
    quality: int = 86     # JPEG quality
    subst: tuple = ()     # (placeholder, value) pairs applied to the SVG text
    post: tuple = ()      # extra ImageMagick operations on the rendered picture


SEPIA = "#3b2410"   # ink on light paper
BONE = "#efe6d2"    # ink on dark paper
# A language that is not chosen: its flag faded and dimmed, as if the candle moved away.
UNLIT = ("-modulate", "55,18,100")

# Page pictures are drawn for 512x909 and shown full screen; 720x1280 keeps paper grain
# crisp on 1080x1920 without bloating the book. The "Low" and "LR" copies are smaller on
# purpose: they are seen moving or only in part.
PICTURES = [
    Picture("backA512.png", "paper:backA512", 720, 1280, "palette"),
    Picture("backB512.png", "paper:backB512", 720, 1280, "palette"),
    Picture("backC512.png", "paper:backC512", 720, 1280, "palette"),
    Picture("backD512.png", "paper:backD512", 720, 1280, "palette"),
    Picture("backA512LR.png", "paper:backA512", 360, 640, "palette"),
    Picture("backC512LR.png", "paper:backC512", 360, 640, "palette"),
    Picture("backPageLow.png", "paper:backPageLow", 360, 640, "palette"),
    Picture("backPageWhiteLow.png", "paper:backPageWhiteLow", 360, 640, "palette"),
    Picture("frame512.png", "svg/frame512.svg", 720, 1280, "palette-alpha"),
    Picture("SelectionBinaryDecoration.png", "svg/SelectionBinaryDecoration.svg", 1024, 128, "palette-alpha",
            subst=(("INK", SEPIA),)),
    Picture("SelectionBinaryDecorationWhite.png", "svg/SelectionBinaryDecoration.svg", 1024, 128, "palette-alpha",
            subst=(("INK", BONE),)),
    # The map strip is drawn as high as the short side of a phone (540 px scales cleanly to
    # 1080); the pieces overlap as the map lays them (end 40 %, centres every 70 %).
    Picture("MapLeftAndRightLow.png", "map:end", 810, 540, "palette-alpha"),
    Picture("MapCenterLow.png", "map:centre", 1080, 540, "palette-alpha"),
    Picture("MapBackPathLow.jpg", "map:path", 64, 64, "jpeg", 90),
    Picture("MapBackMenu.jpg", "map:menu", 360, 810, "jpeg", 84),
    Picture("MapIsFail.png", "svg/MapIsFail.svg", 128, 128),
    Picture("MapPointStandard.png", "svg/MapPointStandard.svg", 96, 96),
    Picture("MapPointStandardSelected.png", "svg/MapPointStandardSelected.svg", 96, 96),
    Picture("MapPointStart.png", "svg/MapPointStart.svg", 96, 96),
    Picture("MapNodeSelected.png", "svg/MapNodeSelected.svg", 192, 192),
    Picture("MapStart.png", "svg/MapStart.svg", 400, 200),
    Picture("MapLogo.png", "svg/MapLogo.svg", 432, 432),
    Picture("MapInfo.png", "svg/badge.svg", 192, 192, subst=(("ICON", "@svg/icons/info.svg"),)),
    Picture("MapShare.png", "svg/badge.svg", 192, 192, subst=(("ICON", "@svg/icons/share.svg"),)),
    Picture("MapSpanishOn.png", "svg/badge.svg", 192, 192, subst=(("ICON", "@svg/icons/spanish.svg"),)),
    Picture("MapSpanishOff.png", "svg/badge.svg", 192, 192, subst=(("ICON", "@svg/icons/spanish.svg"),),
            post=UNLIT),
    Picture("MapEnglishOn.png", "svg/badge.svg", 192, 192, subst=(("ICON", "@svg/icons/english.svg"),)),
    Picture("MapEnglishOff.png", "svg/badge.svg", 192, 192, subst=(("ICON", "@svg/icons/english.svg"),),
            post=UNLIT),
    # Drawn at 8 % of a 1080 px screen, its size on a thumbnail, so it is copied unscaled.
    Picture("MapSelectPage.png", "svg/MapSelectPage.svg", 86, 86, "rgb"),
    Picture("MapProgressDecoration.png", "svg/MapProgressDecoration.svg", 256, 64),
    Picture("Loading.png", "svg/Loading.svg", 256, 256),
    # Stretched by the boxes to 0.8 of the screen's width and 1.5625 times its drawn height.
    Picture("socialbutton.png", "svg/socialbutton.svg", 1000, 128, "palette-alpha"),
    Picture("img_promo.jpg", "svg/img_promo.svg", 1200, 630, "jpeg", 88),
]


def source_svg(p: Picture) -> str:
    kind, _, key = p.source.partition(":")
    if kind == "paper":
        text = paper.svg(paper.PAPERS[key])
    elif kind == "map":
        text = mapart.svg(key)
    else:
        text = (HERE / p.source).read_text(encoding="utf-8")
    for placeholder, value in p.subst:
        if value.startswith("@"):  # the contents of another source file
            value = (HERE / value[1:]).read_text(encoding="utf-8")
        text = text.replace(placeholder, value)
    return text


def run(*cmd, env=None):
    subprocess.run(cmd, check=True, env=env)


def font_env(tmp: Path):
    """Lets rsvg find the book's own fonts first, so titles look as they do in the book."""
    conf = tmp / "fonts.conf"
    conf.write_text(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>{FONTS}</dir><include ignore_missing="yes">/etc/fonts/fonts.conf</include>
<cachedir>{tmp}/fc-cache</cachedir></fontconfig>
""")
    env = dict(os.environ)
    env["FONTCONFIG_FILE"] = str(conf)
    return env


def make(p: Picture, tmp: Path, env):
    svg_file = tmp / (p.name + ".svg")
    svg_file.write_text(source_svg(p), encoding="utf-8")
    rendered = tmp / (p.name + ".png")
    run("rsvg-convert", "-w", str(p.width), "-h", str(p.height), str(svg_file), "-o", str(rendered), env=env)
    if p.post:
        run("convert", str(rendered), *p.post, str(rendered))
    out = OUT / p.name
    strip = ["-strip", "-define", "png:exclude-chunks=date,time"]
    if p.finish == "jpeg":
        run("convert", str(rendered), "-background", "black", "-flatten", "-strip",
            "-interlace", "none", "-quality", str(p.quality), str(out))
    elif p.finish in ("palette", "palette-alpha"):
        # pngquant keeps a full alpha table, so soft edges survive the palette.
        flat = tmp / (p.name + ".flat.png")
        alpha = [] if p.finish == "palette-alpha" else ["-alpha", "off"]
        run("convert", str(rendered), *alpha, *strip, "PNG32:" + str(flat))
        run("pngquant", "--force", "--strip", "--speed", "1", "--quality", "70-95",
            "--output", str(out), "256", str(flat))
    elif p.finish == "rgb":
        run("convert", str(rendered), "-background", "black", "-flatten", "-alpha", "off", *strip,
            "PNG24:" + str(out))
    else:
        run("convert", str(rendered), *strip, "PNG32:" + str(out))
    print(f"{p.name:36s} {p.width}x{p.height} {out.stat().st_size // 1024} KB")


def main(names):
    OUT.mkdir(parents=True, exist_ok=True)
    chosen = [p for p in PICTURES if not names or p.name in names or p.name.rsplit(".", 1)[0] in names]
    unknown = set(names) - {p.name for p in chosen} - {p.name.rsplit(".", 1)[0] for p in chosen}
    if unknown:
        sys.exit("make_art: no such picture: " + ", ".join(sorted(unknown)))
    with tempfile.TemporaryDirectory() as t:
        tmp = Path(t)
        env = font_env(tmp)
        for p in chosen:
            make(p, tmp, env)


if __name__ == "__main__":
    main(sys.argv[1:])
