"""Paper textures of the demo book, written as SVG filter stacks.

Every sheet is the same recipe: a base colour, large soft blotches, fine fibre grain,
sparse foxing spots, a few water-stain rings and darkened edges. The table PAPERS gives
each sheet its own colours and seeds, so a new paper is one more entry.
"""

import random
from dataclasses import dataclass, field


@dataclass
class Paper:
    base: str                      # colour of the clean paper
    blotch: tuple                  # rgb 0..1 of the large stains
    blotch_strength: float         # how much of the sheet the stains darken
    grain: tuple                   # rgb 0..1 of the fibre grain
    grain_strength: float
    fox: tuple                     # rgb 0..1 of the foxing spots
    edge: str                      # colour the edges burn to
    edge_opacity: float
    rings: list = field(default_factory=list)  # (cx, cy, rx, ry, width, opacity) in 512x909 units
    ring_colour: str = "#6b4a22"
    seed: int = 1
    ghost_text: bool = False       # faint mirrored lines: the text of the other side
    width: int = 512
    height: int = 909


def _matrix(rgb, gain, offset):
    """Colour matrix that paints rgb with an alpha ramp taken from the noise's red channel."""
    r, g, b = rgb
    return (f"0 0 0 0 {r}  0 0 0 0 {g}  0 0 0 0 {b}  {gain} 0 0 0 {offset}")


def _ghost_lines(p):
    rnd = random.Random(p.seed * 7919)
    out = []
    y = p.height * 0.06
    while y < p.height * 0.93:
        x = p.width * 0.08
        end = p.width * (0.92 if rnd.random() > 0.15 else rnd.uniform(0.4, 0.8))
        while x < end:
            w = rnd.uniform(12, 46)
            out.append(f'<rect x="{p.width - x - w:.1f}" y="{y:.1f}" width="{w:.1f}" height="5" rx="2.5"/>')
            x += w + rnd.uniform(5, 9)
        y += rnd.uniform(17, 19) if rnd.random() > 0.1 else 34
    return ("<g fill=\"#3a2814\" opacity=\"0.07\" filter=\"url(#soft)\">"
            + "".join(out) + "</g>")


def svg(p: Paper) -> str:
    w, h, s = p.width, p.height, p.seed
    rings = "".join(
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" stroke-width="{sw}" stroke-opacity="{op}"/>'
        for cx, cy, rx, ry, sw, op in p.rings)
    ghost = _ghost_lines(p) if p.ghost_text else ""
    fox_gain = 7.0
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>
    <filter id="grain" x="0" y="0" width="100%" height="100%">
      <feTurbulence type="fractalNoise" baseFrequency="0.9 0.35" numOctaves="3" seed="{s}"/>
      <feColorMatrix type="matrix" values="{_matrix(p.grain, 1.3 * p.grain_strength, -0.5 * p.grain_strength)}"/>
      <feGaussianBlur stdDeviation="0.35"/>
    </filter>
    <filter id="blotch" x="0" y="0" width="100%" height="100%">
      <feTurbulence type="fractalNoise" baseFrequency="0.006" numOctaves="4" seed="{s + 8}"/>
      <feColorMatrix type="matrix" values="{_matrix(p.blotch, 1.8 * p.blotch_strength, -0.72 * p.blotch_strength)}"/>
    </filter>
    <filter id="fox" x="0" y="0" width="100%" height="100%">
      <feTurbulence type="fractalNoise" baseFrequency="0.035" numOctaves="3" seed="{s + 24}"/>
      <feColorMatrix type="matrix" values="{_matrix(p.fox, fox_gain, -0.757 * fox_gain)}"/>
      <feGaussianBlur stdDeviation="1.1"/>
    </filter>
    <filter id="stain" x="-20%" y="-20%" width="140%" height="140%">
      <feTurbulence type="fractalNoise" baseFrequency="0.04" numOctaves="2" seed="{s + 2}"/>
      <feDisplacementMap in="SourceGraphic" scale="18" xChannelSelector="R" yChannelSelector="G"/>
      <feGaussianBlur stdDeviation="1.4"/>
    </filter>
    <filter id="soft"><feGaussianBlur stdDeviation="1.6"/></filter>
    <radialGradient id="edge" cx="50%" cy="48%" r="75%">
      <stop offset="0.45" stop-color="{p.edge}" stop-opacity="0"/>
      <stop offset="0.8" stop-color="{p.edge}" stop-opacity="{0.35 * p.edge_opacity:.3f}"/>
      <stop offset="1" stop-color="{p.edge}" stop-opacity="{p.edge_opacity}"/>
    </radialGradient>
  </defs>
  <rect width="{w}" height="{h}" fill="{p.base}"/>
  <rect width="{w}" height="{h}" filter="url(#blotch)"/>
  <rect width="{w}" height="{h}" filter="url(#grain)"/>
  <rect width="{w}" height="{h}" filter="url(#fox)"/>
  {ghost}
  <g fill="none" stroke="{p.ring_colour}" filter="url(#stain)">{rings}</g>
  <rect width="{w}" height="{h}" fill="url(#edge)"/>
</svg>
"""


_PARCHMENT_RINGS = [(402, 156, 58, 58, 3, 0.22), (396, 160, 52, 52, 1.5, 0.14), (86, 742, 70, 44, 4, 0.12)]

PAPERS = {
    # Parchment: most pages.
    "backA512": Paper(base="#dccaa2", blotch=(0.42, 0.28, 0.12), blotch_strength=1.0,
                      grain=(0.35, 0.25, 0.12), grain_strength=1.0, fox=(0.45, 0.26, 0.10),
                      edge="#1e1108", edge_opacity=0.8, rings=_PARCHMENT_RINGS, seed=3),
    # Damp, colder paper: the lonely causeway at dusk.
    "backB512": Paper(base="#c9c7bb", blotch=(0.22, 0.26, 0.27), blotch_strength=1.3,
                      grain=(0.20, 0.22, 0.22), grain_strength=1.0, fox=(0.26, 0.30, 0.20),
                      edge="#0c1214", edge_opacity=0.85, ring_colour="#3d4a4a",
                      rings=[(140, 210, 90, 76, 4, 0.11), (380, 640, 120, 95, 5, 0.1),
                             (300, 820, 50, 40, 3, 0.18)], seed=17),
    # Black paper: the dark stretch of the night and the deaths.
    "backC512": Paper(base="#15110d", blotch=(0.24, 0.17, 0.10), blotch_strength=0.4,
                      grain=(0.30, 0.24, 0.18), grain_strength=0.55, fox=(0.05, 0.03, 0.02),
                      edge="#000000", edge_opacity=0.9, ring_colour="#3a2a1a",
                      rings=[(380, 720, 80, 70, 4, 0.2)], seed=41),
    # Drowned paper: under the water, and the dawn film's ground.
    "backD512": Paper(base="#0e1a1c", blotch=(0.10, 0.24, 0.25), blotch_strength=0.5,
                      grain=(0.16, 0.28, 0.28), grain_strength=0.6, fox=(0.02, 0.05, 0.05),
                      edge="#000405", edge_opacity=0.92, ring_colour="#2d5858",
                      rings=[(256, 420, 150, 150, 3, 0.12), (256, 420, 110, 110, 2, 0.12),
                             (256, 420, 70, 70, 2, 0.1), (120, 800, 60, 40, 3, 0.12)], seed=59),
    # The back of a turning sheet: paler, with the other side's lines showing through.
    "backPageLow": Paper(base="#e0d2b0", blotch=(0.42, 0.30, 0.14), blotch_strength=0.7,
                         grain=(0.35, 0.26, 0.14), grain_strength=0.8, fox=(0.45, 0.27, 0.12),
                         edge="#2a190c", edge_opacity=0.55, seed=71, ghost_text=True),
    # Clean writing paper: the name entry screen.
    "backPageWhiteLow": Paper(base="#ede7d8", blotch=(0.45, 0.38, 0.25), blotch_strength=0.45,
                              grain=(0.40, 0.34, 0.24), grain_strength=0.5, fox=(0.45, 0.30, 0.15),
                              edge="#3a2a18", edge_opacity=0.45, seed=83),
}
