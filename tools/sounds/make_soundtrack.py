#!/usr/bin/env python3
"""Writes book/assets/sounds/soundtrack.xml, the per-page soundtrack plan, from PAGES.

Channel use in this book: 2 carries the page's music or ambience and plays on unbroken
while consecutive pages keep the same sound; 0 is the weather (rain); 1 the whispers of
the Drowned; 3 a one-off sting or the distant screams; 4 a second bed (the open water);
5 only on page 66, where the radio's voices of page 65 turn into whispers. Channels 6
and 7 are left to the page-turn sounds and the pages' own effects.

A row is (channel, sound, level 0-10, loop). A one-off sound played to its end still
holds its channel, so the same sting is never planned on the same channel on two
consecutive pages.
"""

from pathlib import Path

OUT = Path(__file__).resolve().parent.parent.parent / "book" / "assets" / "sounds" / "soundtrack.xml"

# The plan's sound list; positions are what the rows refer to.
SOUNDS = [
    ("assets/sounds/ambient2.mp3", None),                       # 0 dusk on the fen
    ("assets/sounds/ambient3.mp3", None),                       # 1 inside the house
    ("assets/sounds/miedo.mp3", None),                          # 2 fear
    ("assets/sounds/rain_low2.mp3", None),                      # 3 low rain
    ("assets/sounds/intriga.mp3", None),                        # 4 intrigue
    ("assets/sounds/ritmico.mp3", None),                        # 5 pursuit
    ("assets/sounds/sicofonia_mezcla.mp3", "NoUtilizado"),
    ("assets/sounds/sicofonia_mezcla_invertir.mp3", "NoUtilizado"),
    ("assets/sounds/effects/Scream7.mp3", "NoUtilizado"),
    ("assets/sounds/gritos.mp3", None),                         # 9 screams far off
    ("assets/sounds/GhostVoices.mp3", None),                    # 10 whispers
    ("assets/sounds/effects/TrailerImpactI.mp3", None),         # 11 impact
]
FEN, HOUSE, FEAR, RAIN, INTRIGUE, PURSUIT = 0, 1, 2, 3, 4, 5
SCREAMS, WHISPERS, IMPACT = 9, 10, 11

CHANNELS = ["CHANNEL_EFFECTSSOUNDS0", "CHANNEL_EFFECTSSOUNDS1", "CHANNEL_SOUNDTRACK0", "CHANNEL_SOUNDTRACK1",
            "CHANNEL_BACKGROUNDSOUNDS0", "CHANNEL_BACKGROUNDSOUNDS1", "CHANNEL_EXTRASOUNDS0",
            "CHANNEL_EXTRASOUNDS1"]

LOOP, ONCE = 1, 0


def music(sound, level):
    return (2, sound, level, LOOP)


def rain(level):
    return (0, RAIN, level, LOOP)


def whispers(level):
    return (1, WHISPERS, level, LOOP)


def sting(level, channel=3):
    return (channel, IMPACT, level, ONCE)


def screams(level):
    return (3, SCREAMS, level, LOOP)


def water(level):
    return (4, FEN, level, LOOP)


# page: (mood, rows). Pages 0 to 11 and 106 open the book as its authors scored them.
PAGES = {
    105: ("intro film: hush", [rain(2)]),
    0: ("the solicitor's letter", [music(FEAR, 10)]),
    1: ("crow on the signpost, fog", [music(FEN, 6)]),
    2: ("the last bus leaves", [music(FEN, 3), rain(2)]),
    106: ("walking the causeway, watched", [music(FEN, 3), rain(2)]),
    3: ("Abel asleep in the gatehouse", [music(HOUSE, 5), rain(2)]),
    4: ("front door or garden", [music(HOUSE, 5), rain(2)]),
    5: ("the cold hall", [music(HOUSE, 5), rain(2)]),
    6: ("the trodden garden", [music(HOUSE, 5), rain(2)]),
    7: ("the kitchen, clocks stopped", [music(HOUSE, 5), rain(2)]),
    8: ("the swing moves by itself", [music(HOUSE, 5), rain(4)]),
    9: ("the window opens", [music(PURSUIT, 5), (0, RAIN, 0, ONCE)]),
    10: ("pantry or coal chute", [music(INTRIGUE, 5), rain(2)]),
    11: ("a figure among the bean canes", [music(HOUSE, 5), rain(2)]),
    12: ("jars of wicks and hair", [music(INTRIGUE, 4), rain(2)]),
    13: ("the cellar: one of them turns", [music(FEAR, 6), rain(1), whispers(6), sting(8)]),
    14: ("the ledger of the Drowned", [music(HOUSE, 5), rain(2)]),
    15: ("death in the cellar", [music(FEAR, 7), rain(2), screams(5)]),
    107: ("the bulbs die", [music(INTRIGUE, 5), rain(2), sting(6)]),
    16: ("a weak torch, something in the walls", [music(HOUSE, 5), rain(2), whispers(2)]),
    17: ("the study door", [music(INTRIGUE, 5), rain(2)]),
    18: ("names scratched at child height", [music(HOUSE, 6), whispers(3)]),
    19: ("flies behind the bedroom door", [music(HOUSE, 5), rain(1)]),
    20: ("something wades behind you", [music(PURSUIT, 5), whispers(3)]),
    21: ("the bedroom full of flies", [music(HOUSE, 4)]),
    22: ("the boathouse, knocking under the boards", [music(HOUSE, 5), rain(3), water(3)]),
    23: ("wet footprints to the wardrobe", [music(HOUSE, 5)]),
    24: ("lanterns walking on the water", [music(FEAR, 5), rain(2), whispers(3)]),
    25: ("a child humming behind the little door", [music(INTRIGUE, 4), whispers(3)]),
    26: ("the chandlery", [music(HOUSE, 4), rain(1)]),
    27: ("the dust sheet or the little door", [music(INTRIGUE, 5)]),
    28: ("a match held alight", [music(HOUSE, 3), whispers(2)]),
    29: ("the reflection moves late", [music(FEAR, 5), sting(7)]),
    30: ("the crawlspace", [music(HOUSE, 5), whispers(3)]),
    31: ("useless wicks, a wet shawl", [music(HOUSE, 5), rain(1)]),
    32: ("the reflection stays", [music(HOUSE, 5)]),
    33: ("your name, hundreds of times", [music(FEAR, 4), whispers(4)]),
    34: ("Nell's voice through the ceiling", [music(FEAR, 5), whispers(4)]),
    35: ("\"You took my place.\"", [music(FEAR, 7), whispers(5), sting(8)]),
    36: ("go up or hide", [music(INTRIGUE, 5), whispers(2)]),
    37: ("death in the walls", [music(FEAR, 7), screams(5)]),
    38: ("a figure in her shawl, humming", [music(FEAR, 5), whispers(3)]),
    39: ("hiding among the vats", [music(HOUSE, 4), whispers(3)]),
    40: ("touch her shoulder or back away", [music(INTRIGUE, 6)]),
    41: ("the attic wick room", [music(INTRIGUE, 5), rain(2)]),
    42: ("a thing of reeds and weed", [music(FEAR, 7), whispers(4), sting(8)]),
    43: ("the portraits' eyes follow", [music(PURSUIT, 5), whispers(3)]),
    44: ("the soot-black photograph", [music(INTRIGUE, 4), rain(2)]),
    45: ("death in the reeds", [music(FEAR, 7), rain(2), screams(5)]),
    46: ("someone small and kind", [music(HOUSE, 3)]),
    47: ("\"brought back. Kept.\"", [music(FEAR, 4), whispers(3)]),
    108: ("candles going out across the village", [music(PURSUIT, 4), rain(3), whispers(3)]),
    48: ("Nell's true ghost", [music(FEN, 4), whispers(2)]),
    49: ("nothing will burn", [music(HOUSE, 4), rain(2)]),
    50: ("she leads you up", [music(FEN, 4)]),
    51: ("Abel keeps what he must give you", [music(INTRIGUE, 4), rain(2)]),
    109: ("out through the garden in the rain", [music(FEN, 5), rain(5)]),
    52: ("the empty gatehouse", [music(HOUSE, 4), rain(4)]),
    110: ("a biscuit tin: \"Nell's grandchild\"", [music(INTRIGUE, 4), rain(3)]),
    111: ("wrapped in oilcloth, a card", [music(INTRIGUE, 3), rain(3)]),
    53: ("the memorial card", [music(FEAR, 5), rain(2), sting(6)]),
    54: ("they held your funeral", [music(FEAR, 4), rain(2)]),
    112: ("footsteps in step with yours", [music(PURSUIT, 5), rain(4)]),
    113: ("a forty-second wick, no label", [music(HOUSE, 5), whispers(2)]),
    55: ("the nursery kept as you left it", [music(FEN, 3), whispers(1)]),
    56: ("the rocking horse", [music(INTRIGUE, 4)]),
    57: ("Nell's film viewer", [music(HOUSE, 4)]),
    58: ("the knothole", [music(HOUSE, 3)]),
    59: ("the sewing room full of the Drowned", [music(FEAR, 6), whispers(6), sting(6)]),
    60: ("the film, frame by frame", [music(INTRIGUE, 4)]),
    61: ("two children, one left in the mere", [music(FEAR, 5), whispers(2)]),
    62: ("a yellow raincoat in the garden", [music(INTRIGUE, 5), rain(3)]),
    63: ("the pram rolls out of the dark", [music(FEAR, 4), whispers(3)]),
    64: ("the radio in the pram, hissing", [music(HOUSE, 4), whispers(2)]),
    114: ("the static knows your name", [music(HOUSE, 3), whispers(5)]),
    65: ("the radio: the Drowned speak", [music(HOUSE, 2)]),
    66: ("the voices lead to the water", [music(FEAR, 4), (5, WHISPERS, 6, LOOP)]),
    67: ("you kill the radio and run", [music(PURSUIT, 5)]),
    68: ("death in the mere", [music(FEAR, 7), rain(2), screams(6)]),
    69: ("fingers drum on the door", [music(PURSUIT, 4), whispers(2)]),
    70: ("the attic hatch", [music(HOUSE, 4)]),
    71: ("Nell, faint as breath on glass", [music(FEN, 3), whispers(1)]),
    72: ("a card in her sewing box", [music(FEN, 3)]),
    73: ("her seven lines", [music(INTRIGUE, 4)]),
    74: ("the first flame is out on the mere", [music(INTRIGUE, 4), rain(2)]),
    115: ("faces under the water", [music(FEAR, 5), whispers(4), water(3)]),
    75: ("the punt and the pole", [music(INTRIGUE, 5), water(4)]),
    76: ("the blue light on the spire", [music(FEAR, 4), water(5)]),
    77: ("over the faces or along the causeway", [music(INTRIGUE, 6), water(3)]),
    78: ("the drowned village below", [music(FEAR, 5), whispers(5), water(3)]),
    79: ("the water sucks at your boots", [music(PURSUIT, 5), water(4)]),
    80: ("St Ebba's spire", [music(FEN, 5), whispers(2)]),
    116: ("a blue flame under the mud", [music(FEN, 4)]),
    81: ("the Drowned between the posts", [music(FEAR, 4), whispers(3), water(3)]),
    82: ("heads rise round the punt", [music(FEAR, 6), whispers(6), sting(7)]),
    83: ("the hanging lanterns", [music(HOUSE, 4), water(4)]),
    84: ("\"Give me back my name.\"", [music(FEAR, 5), whispers(3)]),
    85: ("the causeway sinks", [music(PURSUIT, 5), whispers(5)]),
    86: ("keep the flame or give it", [music(INTRIGUE, 6), whispers(2)]),
    87: ("death on the causeway", [music(FEAR, 7), screams(5)]),
    88: ("the child screams your name", [music(PURSUIT, 6), whispers(4), screams(3)]),
    89: ("you hold out the lantern", [music(FEAR, 4), whispers(2)]),
    90: ("the Drowned rise behind the punt", [music(PURSUIT, 6), whispers(5), screams(3)]),
    91: ("\"Now you stay.\"", [music(FEAR, 5), whispers(4)]),
    92: ("the Drowned on the landing", [music(PURSUIT, 7), whispers(5), screams(4)]),
    93: ("death under the black water", [music(FEAR, 7), screams(5)]),
    94: ("faces at every window", [music(PURSUIT, 7), whispers(6), screams(4)]),
    95: ("the phone: GRAN", [music(HOUSE, 3), sting(5, channel=4)]),
    96: ("\"Yours last.\"", [music(INTRIGUE, 4)]),
    117: ("lighting the wicks", [music(FEN, 4), whispers(2)]),
    97: ("one by one they sleep", [music(FEN, 4), whispers(1)]),
    98: ("your name on the last holder", [music(INTRIGUE, 3)]),
    118: ("the child sinks, sleeping", [music(FEN, 4)]),
    99: ("the first flame blazes", [music(FEN, 6), sting(4)]),
    100: ("the house breathes out", [music(FEN, 3)]),
    101: ("dawn film", [music(FEN, 2)]),
    119: ("Abel at the gate", [music(FEN, 3)]),
    102: ("you stay to keep the wicks", [music(FEN, 3)]),
    120: ("years pass", [music(FEN, 3), whispers(1)]),
    103: ("your reflection, a second late", [music(FEAR, 4), whispers(2)]),
    104: ("THE END", [music(FEN, 3)]),
}


def xml() -> str:
    lines = ["\ufeff<?xml version=\"1.0\" encoding=\"utf-8\"?>",
             "<!-- Generated by tools/sounds/make_soundtrack.py: edit the table there. -->",
             "<soundtrack>", "  <sounds>"]
    for i, (path, info) in enumerate(SOUNDS):
        extra = f' info="{info}"' if info else ""
        lines.append(f'    <sound soundUrlIndex="{i}"{extra}>{path}</sound>')
    lines += ["  </sounds>", "  <channels>"]
    lines += [f'    <channel channelIndex="{i}">{name}</channel>' for i, name in enumerate(CHANNELS)]
    lines += ["  </channels>", "  <!-- [numPage,channelIndex,soundUrlIndex,volumeLevel,loop] -->", "  <planning>"]
    for page in sorted(PAGES):
        mood, rows = PAGES[page]
        lines.append(f'    <page numPage="{page}"><!-- {mood.replace("--", "-")} -->')
        for channel, sound, level, loop in rows:
            lines.append(f'      <track channelIndex="{channel}" soundUrlIndex="{sound}" '
                         f'volumeLevel="{level}" loop="{loop}"/>')
        lines.append("    </page>")
    lines += ["  </planning>", "</soundtrack>", ""]
    return "\n".join(lines)


def check():
    assert sorted(PAGES) == list(range(121)), "every page 0 to 120 needs a row"
    for page, (_, rows) in PAGES.items():
        for channel, sound, level, loop in rows:
            assert 0 <= channel < len(CHANNELS) and 0 <= sound < len(SOUNDS), page
            assert 0 <= level <= 10 and loop in (LOOP, ONCE), page


if __name__ == "__main__":
    check()
    OUT.write_text(xml(), encoding="utf-8")
    print(f"{OUT}: {len(PAGES)} pages")
