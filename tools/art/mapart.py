"""The story map's strip pieces, line texture and menu panel, as SVG.

The strip is an old chart of the fen on dark paper. Centre pieces are laid every 70 % of
their width over the one before, so each fades in over its left 30 %; the end piece is
also used turned by half a turn at the right end, so it fades out over its right quarter
and carries the rolled edge of the scroll on its left.
"""

import math
import random

_PAPER_DEFS = """
    <filter id="paper" x="0" y="0" width="100%" height="100%">
      <feTurbulence type="fractalNoise" baseFrequency="0.004 0.008" numOctaves="4" seed="{seed}"/>
      <feColorMatrix type="matrix" values="0 0 0 0 0.30  0 0 0 0 0.22  0 0 0 0 0.13  1.6 0 0 0 -0.55"/>
    </filter>
    <filter id="grain" x="0" y="0" width="100%" height="100%">
      <feTurbulence type="fractalNoise" baseFrequency="0.8 0.3" numOctaves="2" seed="{seed2}"/>
      <feColorMatrix type="matrix" values="0 0 0 0 0.05  0 0 0 0 0.035  0 0 0 0 0.02  1.4 0 0 0 -0.55"/>
    </filter>
    <filter id="ink" x="-5%" y="-5%" width="110%" height="110%">
      <feTurbulence type="fractalNoise" baseFrequency="0.05" numOctaves="2" seed="{seed3}"/>
      <feDisplacementMap in="SourceGraphic" scale="5" xChannelSelector="R" yChannelSelector="G"/>
      <feGaussianBlur stdDeviation="0.7"/>
    </filter>
"""


def _chart(w, h, seed):
    """Faded ink of the fen: water lines, reed tufts and a few pools, all low contrast."""
    rnd = random.Random(seed)
    parts = []
    for i in range(9):
        y0 = h * (0.08 + i * 0.1) + rnd.uniform(-10, 10)
        amp, period, phase = rnd.uniform(3, 8), rnd.uniform(80, 160), rnd.uniform(0, 6.3)
        # Whole periods across the piece, so neighbouring pieces meet on the same wave.
        period = w / max(1, round(w / period))
        pts = " ".join(f"{x:.0f},{y0 + amp * math.sin(phase + 2 * math.pi * x / period):.1f}"
                       for x in range(0, w + 1, 12))
        dash = f'stroke-dasharray="{rnd.randint(30, 90)} {rnd.randint(8, 30)}"'
        parts.append(f'<polyline points="{pts}" {dash}/>')
    tufts = []
    for _ in range(int(w * h / 9000)):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20)
        blades = "".join(
            f'<line x1="{x + dx:.1f}" y1="{y:.1f}" x2="{x + dx * 2.2 + rnd.uniform(-2, 2):.1f}" '
            f'y2="{y - rnd.uniform(7, 15):.1f}"/>' for dx in (-4, -1.5, 1, 3.5))
        tufts.append(blades)
    pools = "".join(
        f'<ellipse cx="{rnd.uniform(60, w - 60):.0f}" cy="{rnd.uniform(60, h - 60):.0f}" '
        f'rx="{rnd.uniform(30, 70):.0f}" ry="{rnd.uniform(12, 26):.0f}"/>' for _ in range(3))
    return (f'<g fill="none" stroke="#8c7350" stroke-opacity="0.3" stroke-width="1.6" filter="url(#ink)">'
            f'{"".join(parts)}</g>'
            f'<g stroke="#9a8058" stroke-opacity="0.2" stroke-width="1.4" stroke-linecap="round" '
            f'filter="url(#ink)">{"".join(tufts)}</g>'
            f'<g fill="#05080a" fill-opacity="0.12" stroke="#8c7350" stroke-opacity="0.18" '
            f'stroke-width="2" filter="url(#ink)">{pools}</g>')


def _piece(w, h, seed, fade, roll):
    defs = _PAPER_DEFS.format(seed=seed, seed2=seed + 1, seed3=seed + 2)
    start, stop = fade
    mask = f"""
    <linearGradient id="fade" x1="0" x2="1" y1="0" y2="0">
      <stop offset="{start}" stop-color="#fff" stop-opacity="{0 if start == 0 else 1}"/>
      <stop offset="{stop}" stop-color="#fff" stop-opacity="{1 if start == 0 else 0}"/>
    </linearGradient>
    <mask id="m"><rect width="{w}" height="{h}" fill="url(#fade)"/></mask>
    <linearGradient id="shade" x1="0" x2="0" y1="0" y2="1">
      <stop offset="0" stop-color="#000" stop-opacity="0.55"/>
      <stop offset="0.12" stop-color="#000" stop-opacity="0"/>
      <stop offset="0.85" stop-color="#000" stop-opacity="0"/>
      <stop offset="1" stop-color="#000" stop-opacity="0.6"/>
    </linearGradient>"""
    roll_svg = ""
    if roll:
        # The rolled-up end: a cylinder lit from the right, its shadow on the sheet.
        mask += """
    <linearGradient id="roll" x1="0" x2="1" y1="0" y2="0">
      <stop offset="0" stop-color="#0b0805"/>
      <stop offset="0.35" stop-color="#4a3a26"/>
      <stop offset="0.6" stop-color="#6e5a3c"/>
      <stop offset="0.85" stop-color="#2a2016"/>
      <stop offset="1" stop-color="#120d08"/>
    </linearGradient>
    <linearGradient id="rollshadow" x1="0" x2="1" y1="0" y2="0">
      <stop offset="0" stop-color="#000" stop-opacity="0.7"/>
      <stop offset="1" stop-color="#000" stop-opacity="0"/>
    </linearGradient>"""
        roll_svg = (f'<rect x="64" width="60" height="{h}" fill="url(#rollshadow)"/>'
                    f'<rect width="66" height="{h}" fill="url(#roll)"/>'
                    f'<rect width="66" height="{h}" filter="url(#grain)"/>')
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>{defs}{mask}
  </defs>
  <g mask="url(#m)">
    <rect width="{w}" height="{h}" fill="#2b2219"/>
    <rect width="{w}" height="{h}" filter="url(#paper)"/>
    <rect width="{w}" height="{h}" filter="url(#grain)"/>
    {_chart(w, h, seed)}
    <rect width="{w}" height="{h}" fill="url(#shade)"/>
    {roll_svg}
  </g>
</svg>
"""


def _path_texture():
    # Dried red ink, tiling seamlessly (the lines sample it in screen space).
    return """<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <defs>
    <filter id="t" x="0" y="0" width="100%" height="100%" color-interpolation-filters="sRGB">
      <feTurbulence type="fractalNoise" baseFrequency="0.0625" numOctaves="3" seed="9" stitchTiles="stitch"/>
      <feColorMatrix type="matrix" values="0.7 0 0 0 0.12  0.16 0 0 0 0.02  0.1 0 0 0 0.015  0 0 0 0 1"/>
    </filter>
  </defs>
  <rect width="64" height="64" filter="url(#t)"/>
</svg>
"""


def _menu_panel():
    # Dark oak with a carved edge on the side that faces the map.
    return """<svg xmlns="http://www.w3.org/2000/svg" width="360" height="810" viewBox="0 0 360 810">
  <defs>
    <filter id="wood" x="0" y="0" width="100%" height="100%" color-interpolation-filters="sRGB">
      <feTurbulence type="fractalNoise" baseFrequency="0.09 0.004" numOctaves="4" seed="21"/>
      <feColorMatrix type="matrix" values="0.32 0 0 0 0.05  0.22 0 0 0 0.03  0.12 0 0 0 0.015  0 0 0 0 1"/>
    </filter>
    <linearGradient id="edge" x1="0" x2="1">
      <stop offset="0" stop-color="#000" stop-opacity="0.5"/>
      <stop offset="0.2" stop-color="#000" stop-opacity="0"/>
      <stop offset="0.9" stop-color="#000" stop-opacity="0.1"/>
      <stop offset="0.93" stop-color="#c9a56a" stop-opacity="0.35"/>
      <stop offset="0.95" stop-color="#000" stop-opacity="0.6"/>
      <stop offset="1" stop-color="#000" stop-opacity="0.9"/>
    </linearGradient>
    <radialGradient id="glow" cx="50%" cy="25%" r="45%">
      <stop offset="0" stop-color="#e0a040" stop-opacity="0.16"/>
      <stop offset="1" stop-color="#e0a040" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect width="360" height="810" filter="url(#wood)"/>
  <rect width="360" height="810" fill="url(#glow)"/>
  <rect width="360" height="810" fill="url(#edge)"/>
  <line x1="40" y1="405" x2="300" y2="405" stroke="#c9a56a" stroke-opacity="0.25" stroke-width="2"/>
</svg>
"""


def svg(key: str) -> str:
    if key == "end":
        return _piece(810, 540, seed=31, fade=(0.75, 1.0), roll=True)
    if key == "centre":
        return _piece(1080, 540, seed=37, fade=(0.0, 0.3), roll=False)
    if key == "path":
        return _path_texture()
    if key == "menu":
        return _menu_panel()
    raise KeyError(f"mapart: no map piece named {key!r}")
