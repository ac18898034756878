#!/usr/bin/env python3
"""Regenerates every sound of the demo book into book/assets/sounds/ (MP3).

Each sound is a recipe below: sox synthesis and effects, espeak-ng voices, a little
hand-made signal where sox has no oscillator for it (the flies). Loops are cut with
Kit.loop so their end runs on into their start. Meant for headphones: beds are wide
stereo, voices and flies move between the ears. Run: tools/sounds/make_sounds.py [NAME...]
"""

import math
import random
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from soxkit import SR, Kit, rms_db  # noqa: E402

OUT = HERE.parent.parent / "book" / "assets" / "sounds"

# What the radio's voices say (page 65). Played forwards when the version knob is
# turned; the first version the reader hears is the same recording backwards.
RADIO_LINES = {
    "en": ["We know your name.", "Come down to the water.", "Come home.", "We kept your place."],
    "es": ["Sabemos tu nombre.", "Baja al agua.", "Vuelve a casa.", "Te guardamos el sitio."],
}
# Whispers of the Drowned: a few words in either language, mostly turned backwards.
WHISPERS = [("en", "hush"), ("es", "ven"), ("en", "come home"), ("en", "you took my place"),
            ("es", "te esperamos"), ("en", "light them"), ("es", "tu nombre"), ("en", "stay"),
            ("en", "forty two"), ("es", "quédate"), ("en", "hush now"), ("es", "al agua")]


# --- building blocks shared by the recipes --------------------------------------------

def wide(k: Kit, make_side):
    """A stereo bed from two takes of the same recipe (different noise, slight detune)."""
    return k.stereo(make_side(k, 0), make_side(k, 1))


def bell(k: Kit, freq, length, decay=1.0):
    """A struck bell: inharmonic partials dying away at different speeds."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.5, 0.7), (2.76, 0.45, 0.5), (5.4, 0.25, 0.3), (8.93, 0.12, 0.2)]
    parts = []
    for ratio, gain, life in partials:
        t = max(0.2, length * life * decay)
        tone = k.synth(length, "sine", freq * ratio)
        parts.append((k.fx(tone, "fade", "l", 0.004, length, t), gain))
    return k.mix(*parts)


def creak(k: Kit, low, high, length):
    """Old wood giving under weight: stick-slip pulses sweeping in pitch."""
    pulses = k.synth(length, "square", f"{low}-{high}")
    return k.fx(pulses, "bandpass", 1100, "3q", "bandpass", 650, "2q", "fade", "q", 0.08, length, 0.25,
                "gain", -6)


def drip(k: Kit):
    return k.fx(k.synth(0.09, "sine", "2200:700"), "fade", "l", 0.002, 0.09, 0.08, "echo", 0.8, 0.7, 60, 0.3)


def whisper(k: Kit, lang, text, backwards, pitch_cents):
    voice = k.speech(text, f"{lang}+whisper", speed=105, pitch=20)
    chain = ["highpass", 300, "lowpass", 5500, "pitch", pitch_cents]
    if backwards:
        chain = ["reverse"] + chain
    return k.fx(voice, *chain, "reverb", 60, 50, 70, 100, 10)


def radio_static(k: Kit, length, offset):
    hiss = k.fx(k.noise("white", offset, length), "sinc", "300-3400", "tremolo", 0.13, 45, "gain", -18)
    hum = k.fx(k.synth(length, "sine", 50), "gain", -34)
    crackles = []
    rnd = random.Random(int(offset))
    for _ in range(int(length * 6)):
        click = k.fx(k.noise("white", rnd.uniform(0, 500), 0.004), "highpass", 2000, "fade", "l", 0, 0.004, 0.003)
        crackles.append((click, rnd.uniform(0, length), rnd.uniform(0.02, 0.08)))
    whistle = k.fx(k.synth(length, "sine", "1320-980"), "tremolo", 0.4, 80, "gain", -38)
    return k.mix((hiss, 1.0), (hum, 1.0), (k.place(length, crackles), 1.0), (whistle, 1.0))


def radio_voices(k: Kit, lang, length):
    """The Drowned speaking through a dying radio: three voices at once, out of step."""
    voices = [(f"{lang}+m3", 95, 18, 0.0, 1.0), (f"{lang}+f4", 105, 40, 0.35, 0.7),
              (f"{lang}+whisper", 100, 30, 0.8, 0.9)]
    events = []
    text = " ... ".join(RADIO_LINES[lang])
    for voice, speed, pitch, delay, gain in voices:
        take = k.speech(text, voice, speed=speed, pitch=pitch, gap=12)
        take = k.fx(take, "sinc", "350-3000", "overdrive", 12, "tremolo", 5.5, 35, "pitch", -200,
                    "echo", 0.8, 0.6, 180, 0.35)
        for start in (1.0 + delay, 12.5 + delay):
            events.append((take, start, gain))
    return k.place(length, events)


def radio(k: Kit, lang, backwards, length=24.0):
    voices = radio_voices(k, lang, length)
    if backwards:
        voices = k.fx(voices, "reverse")
    static = radio_static(k, length + 2, 300 + (7 if lang == "es" else 0))
    # The voices come and go under the static; the loop point sits in the hiss.
    bed = k.mix((static, 1.0), (voices, 0.8))
    return k.loop(bed, length - 1, 1.0)


def fly_buzz(k: Kit, base, length, seed, falling=False):
    """A bluebottle: a buzzing sawtooth that wanders in pitch and loudness as it flies round
    the head. Every wander lasts whole cycles of the loop, so the loop closes on itself."""
    rnd = random.Random(seed)
    n = int(length * SR)
    rates = [rnd.choice([1, 2, 3]) / length, rnd.choice([3, 4, 5]) / length, rnd.choice([7, 9]) / length]
    phases = [rnd.uniform(0, 6.3) for _ in rates]
    pan_rate, pan_phase = rnd.choice([1, 2]) / length, rnd.uniform(0, 6.3)
    out, phase = [], 0.0
    for i in range(n):
        t = i / SR
        wobble = sum(math.sin(2 * math.pi * r * t + p) for r, p in zip(rates, phases))
        f = base * (1 + 0.05 * wobble / 3)
        if falling:
            f *= 1 - 0.55 * (t / length) ** 1.5
        phase = (phase + f / SR) % 1.0
        saw = 2 * phase - 1
        wing = 0.75 + 0.25 * math.sin(2 * math.pi * 2 * f * t)
        near = 0.55 + 0.45 * math.sin(2 * math.pi * rates[0] * t + phases[1])
        env = (1 - t / length) ** 0.7 if falling else 1.0
        pan = math.sin(2 * math.pi * pan_rate * t + pan_phase)
        a = (pan + 1) * math.pi / 4
        s = saw * wing * near * env * 0.5
        out += (s * math.cos(a), s * math.sin(a))
    raw = k.write_float(out, channels=2)
    return k.fx(raw, "lowpass", 3200, "highpass", 120, "equalizer", 2 * base, "1q", 4)


# --- the recipes ----------------------------------------------------------------------

def rain_low2(k):
    def side(k, i):
        hiss = k.fx(k.noise("pink", 10 + 40 * i, 26), "highpass", 600, "lowpass", 5000, "tremolo", 0.11, 20)
        roof = k.fx(k.noise("brown", 100 + 40 * i, 26), "lowpass", 500, "gain", 4)
        return k.mix((hiss, 0.6), (roof, 0.5))
    return k.loop(wide(k, side), 24, 2)


def ambient2(k):
    """Dusk on the fen: wind over the reeds, a low drone beating between the ears, a far bell."""
    def side(k, i):
        wind = k.fx(k.noise("brown", 20 + 60 * i, 36), "bandpass", 420 + 90 * i, "1.2q", "tremolo", 0.0625, 70,
                    "gain", 6)
        drone = k.mix((k.synth(36, "sine", 55), 0.35), (k.synth(36, "sine", 82.4), 0.2),
                      (k.synth(36, "sine", 110 + 0.7 * i), 0.16))
        drone = k.fx(drone, "tremolo", 0.125, 40)
        toll = k.fx(bell(k, 146.8, 7, 1.2), "lowpass", 1500, "reverb", 80, 60, 100, 100, 40)
        toll = k.place(36, [(toll, 6 + 1.5 * i, 0.22), (toll, 22 + 1.5 * i, 0.15)])
        return k.mix((wind, 0.8), (drone, 1.0), (toll, 1.0))
    return k.loop(wide(k, side), 32, 3)


def ambient3(k):
    """Inside the house: a sick low cluster, a room holding its breath, wood creaking, drips."""
    def side(k, i):
        cluster = k.mix((k.fx(k.synth(36, "sawtooth", 41.2), "lowpass", 220), 0.35),
                        (k.synth(36, "sine", 43.65 + 0.5 * i), 0.3), (k.synth(36, "sine", 61.7), 0.15))
        cluster = k.fx(cluster, "tremolo", 0.09375, 35)
        room = k.fx(k.noise("brown", 200 + 50 * i, 36), "lowpass", 260, "gain", 2)
        events = [(creak(k, 16, 34, 1.1), 4.0 + 9 * i, 0.5), (creak(k, 28, 18, 0.8), 17.5 + 6 * i, 0.4),
                  (drip(k), 9.3 + 3.1 * i, 0.25), (drip(k), 26.2 - 2 * i, 0.2)]
        events = k.fx(k.place(36, events), "reverb", 70, 50, 80, 100, 20)
        return k.mix((cluster, 1.0), (room, 0.6), (events, 1.0))
    return k.loop(wide(k, side), 32, 3)


def miedo(k):
    """Fear: a string-like cluster a semitone apart that swells twice, with a high thin
    whine above it that never settles."""
    def side(k, i):
        notes = [110, 116.54, 164.81, 174.61] if i == 0 else [110.4, 116.9, 164.4, 175.0]
        strings = k.mix(*[(k.synth(44, "sawtooth", f), 0.2) for f in notes])
        strings = k.fx(strings, "lowpass", 1100, "lowpass", 1800, "chorus", 0.6, 0.9, 55, 0.4, 0.25, 2, "-t",
                       "tremolo", 0.05, 75)
        whine = k.fx(k.synth(44, "sine", 1760 + 13 * i), "tremolo", 5.3, 30, "tremolo", 0.075, 90, "gain", -20)
        sub = k.fx(k.synth(44, "sine", 36.7), "tremolo", 0.05, 80, "gain", -6)
        body = k.mix((strings, 1.0), (whine, 1.0), (sub, 0.6))
        return k.fx(body, "reverb", 75, 40, 100, 100, 30)
    return k.loop(wide(k, side), 40, 4)


def intriga(k):
    """Intrigue: a plucked ostinato on D that keeps slipping a semitone, over a clock."""
    beat = 0.75
    pattern = [73.42, 87.31, 73.42, 77.78, 73.42, 87.31, 92.5, 77.78]
    def side(k, i):
        length = 24 + 3
        events = []
        for n in range(int(length / beat)):
            f = pattern[n % len(pattern)]
            pluck = k.fx(k.synth(1.4, "pluck", f), "lowpass", 1400, "fade", "l", 0, 1.4, 1.2)
            events.append((pluck, n * beat, 0.8 if n % 2 == 0 else 0.55))
            tick = k.fx(k.noise("white", 400 + n, 0.01), "highpass", 3000, "fade", "l", 0, 0.01, 0.009)
            events.append((tick, n * beat + beat / 2 + 0.01 * i, 0.12))
        line = k.fx(k.place(length, events), "reverb", 45, 50, 60, 100, 10)
        pad = k.mix((k.synth(length, "sine", 587.3), 0.05), (k.synth(length, "sine", 622.3 + 0.8 * i), 0.05))
        pad = k.fx(pad, "tremolo", 0.083333, 90)
        return k.mix((line, 1.0), (pad, 1.0))
    return k.loop(wide(k, side), 24, 3)


def ritmico(k):
    """Pursuit: a heart racing at 120, a low drum on every other beat, breath-like noise."""
    beat = 0.5
    def side(k, i):
        length = 16 + 2
        lub = k.fx(k.synth(0.16, "sine", "62:38"), "fade", "l", 0.003, 0.16, 0.14, "lowpass", 180, "gain", 6)
        dub = k.fx(k.synth(0.12, "sine", "55:34"), "fade", "l", 0.003, 0.12, 0.1, "lowpass", 160, "gain", 3)
        drum = k.fx(k.mix((k.synth(0.6, "sine", "90:45"), 1.0), (k.noise("brown", 500, 0.6), 0.6)),
                    "fade", "l", 0.002, 0.6, 0.55, "lowpass", 400)
        events = []
        for n in range(int(length / beat)):
            events += [(lub, n * beat, 0.9), (dub, n * beat + 0.17, 0.6)]
            if n % 2 == 1:
                events.append((drum, n * beat + 0.25, 0.5))
        pulse = k.place(length, events)
        air = k.fx(k.noise("pink", 520 + 30 * i, length), "bandpass", 900, "0.8q", "tremolo", 2.0, 60, "gain", -10)
        drone = k.fx(k.synth(length, "sawtooth", 55 + 0.4 * i), "lowpass", 300, "tremolo", 0.25, 40, "gain", -8)
        return k.fx(k.mix((pulse, 1.0), (air, 0.5), (drone, 0.6)), "reverb", 30, 50, 50, 100, 5)
    return k.loop(wide(k, side), 16, 2)


def ghost_voices(k):
    """The Drowned whispering round your head, most of it backwards, now and then a word."""
    length = 30 + 3
    rnd = random.Random(42)
    left, right = [], []
    for n, (lang, text) in enumerate(WHISPERS * 2):
        w = whisper(k, lang, text, backwards=rnd.random() < 0.7, pitch_cents=rnd.choice([-500, -300, -150, 100]))
        at = (n * 1.45 + rnd.uniform(0, 0.8)) % (length - 3)
        pos = rnd.uniform(-1, 1)
        a = (pos + 1) * math.pi / 4
        left.append((w, at, math.cos(a) * rnd.uniform(0.5, 1.0)))
        right.append((w, at, math.sin(a) * rnd.uniform(0.5, 1.0)))
    voices = k.stereo(k.place(length, left), k.place(length, right))
    air = k.stereo(k.fx(k.noise("pink", 560, length), "bandpass", 700, "0.7q", "tremolo", 0.1, 60, "gain", -16),
                   k.fx(k.noise("pink", 600, length), "bandpass", 800, "0.7q", "tremolo", 0.13, 60, "gain", -16))
    return k.loop(k.mix((voices, 1.0), (air, 1.0)), 30, 3)


def scream(k, voice, pitch, length, seed):
    """One voice screaming: espeak's long vowel pushed up, cracked and bent down at its end."""
    raw = k.speech("aaaaaaaaaaaaaaaaaaaaaaaah", voice, speed=40, pitch=pitch)
    rnd = random.Random(seed)
    return k.fx(raw, "trim", 0, length, "pitch", rnd.choice([700, 900, 1100]), "overdrive", 18,
                "chorus", 0.7, 0.9, 40, 0.4, 0.3, 3, "-s", "bend", f"{length * 0.55:.2f},-700,{length * 0.4:.2f}",
                "highpass", 300, "fade", "q", 0.15, length, length * 0.4)


def gritos(k):
    """Screams far off across the water, coming from either side, under a cold wind."""
    length = 20 + 3
    rnd = random.Random(7)
    left, right = [], []
    for n, (voice, pitch) in enumerate([("en+f2", 90), ("es+f4", 80), ("en+m3", 70), ("es+f2", 99),
                                        ("en+f4", 85), ("es+m2", 60)]):
        s = k.fx(scream(k, voice, pitch, rnd.uniform(1.6, 2.6), n), "lowpass", 2200, "reverb", 95, 60, 100, 100, 60)
        at, pos = n * 3.4 + rnd.uniform(0, 1), rnd.uniform(-1, 1)
        a = (pos + 1) * math.pi / 4
        left.append((s, at, math.cos(a) * 0.5))
        right.append((s, at, math.sin(a) * 0.5))
    cries = k.stereo(k.place(length, left), k.place(length, right))
    wind = k.stereo(k.fx(k.noise("brown", 640, length), "bandpass", 380, "1q", "tremolo", 0.09, 70, "gain", 4),
                    k.fx(k.noise("brown", 680, length), "bandpass", 450, "1q", "tremolo", 0.07, 70, "gain", 4))
    return k.loop(k.mix((cries, 1.0), (wind, 0.5)), 20, 3)


def scream7(k):
    s = scream(k, "en+f2", 95, 2.4, 3)
    return k.fx(s, "reverb", 60, 50, 60, 100, 20, "pad", 0, 0.6)


def impact(k):
    """A trailer hit: sub drop, a slam of noise and an iron clang, in a large hall."""
    boom = k.fx(k.synth(3.5, "sine", "75:26"), "fade", "l", 0.002, 3.5, 3.3, "gain", 4)
    slam = k.fx(k.noise("brown", 700, 1.2), "lowpass", 900, "fade", "l", 0.001, 1.2, 1.15, "gain", 8)
    clang = k.mix(*[(k.fx(k.synth(2.8, "sine", f), "fade", "l", 0.001, 2.8, 2.7), g)
                    for f, g in [(196, 0.3), (311, 0.22), (466.2, 0.15), (739.9, 0.08)]])
    hit = k.mix((boom, 1.0), (slam, 0.8), (clang, 0.5))
    wet = k.fx(hit, "remix", "1", "1", "reverb", 80, 40, 100, 100, 30, "pad", 0, 0.8)
    return wet


def radio_file(lang, backwards):
    return lambda k: radio(k, lang, backwards)


def radio_mixed(backwards):
    """A recording that names no language: the English and Spanish takes on top of each other."""
    return lambda k: k.mix((radio(k, "en", backwards), 0.7), (radio(k, "es", backwards), 0.7))


def breathing(k):
    """Abel asleep: a long wet inhale, a wheezing rattling exhale, a pause; twice, the second
    a little heavier. Starts and ends in the pause, so the loop needs no cross-fade."""
    def breath(k, inhale, exhale, pause, heavy):
        ins = k.fx(k.noise("pink", 720 + inhale, inhale), "bandpass", 1300, "0.9q", "fade", "q", inhale * 0.8,
                   inhale, inhale * 0.2)
        out_air = k.fx(k.noise("pink", 730 + exhale, exhale), "bandpass", 650, "1q", "tremolo", 27, 45 + 15 * heavy)
        snore = k.fx(k.synth(exhale, "sawtooth", "72-64"), "lowpass", 350, "tremolo", 27, 60, "gain", -8)
        outs = k.fx(k.mix((out_air, 1.0), (snore, 0.5 + 0.4 * heavy)), "fade", "q", 0.15, exhale, exhale * 0.6)
        return k.concat(ins, outs, k.silence(pause))
    first = breath(k, 1.5, 2.1, 0.5, 0)
    second = breath(k, 1.7, 2.4, 0.45, 1)
    return k.fx(k.concat(first, second), "reverb", 20, 50, 30, 100, 0)


def flip(seed, length, slap_at):
    """A page turned: a rush of air and paper, a soft slap as it lands, quiet by 0.4 s
    because the next page's soundtrack may cut it there."""
    def make(k):
        rnd = random.Random(seed)
        rush = k.fx(k.noise("pink", 760 + seed, length), "highpass", 700, "lowpass", 7000,
                    "fade", "q", length * 0.35, length, length * 0.6)
        crinkle = []
        for _ in range(10):
            c = k.fx(k.noise("white", rnd.uniform(0, 500), 0.012), "bandpass", rnd.uniform(2500, 6000), "2q",
                     "fade", "l", 0.001, 0.012, 0.01)
            crinkle.append((c, rnd.uniform(0.02, length * 0.7), rnd.uniform(0.2, 0.6)))
        slap = k.fx(k.noise("pink", 780 + seed, 0.09), "bandpass", 1600, "1q", "fade", "l", 0.002, 0.09, 0.085)
        body = k.place(length, crinkle + [(slap, slap_at, 1.4)])
        return k.fx(k.mix((rush, 0.8), (body, 1.0)), "reverb", 15, 50, 20, 100, 0)
    return make


def selection(k):
    """A choice made: a small dark bell, as if somewhere in the house someone heard."""
    b = bell(k, 233.1, 1.8, 0.8)
    return k.fx(b, "lowpass", 3500, "reverb", 55, 50, 60, 100, 5, "trim", 0, 1.8)


def rascar(k):
    """Fingernails on soot and mud: short rough strokes, back and forth, a tiny gap between."""
    rnd = random.Random(11)
    strokes, t = [], 0.0
    while t < 2.3:
        d = rnd.uniform(0.13, 0.24)
        grain = rnd.uniform(35, 70)
        s = k.fx(k.noise("white", 800 + t * 10, d), "bandpass", rnd.uniform(2200, 3600), "1.3q",
                 "tremolo", grain, 70, "fade", "q", 0.03, d, 0.05)
        strokes.append((s, t, rnd.uniform(0.7, 1.0)))
        t += d + rnd.uniform(0.02, 0.05)
    return k.fx(k.place(2.4, strokes), "equalizer", 1200, "1q", 3, "highpass", 400)


def hole(k):
    """Wind whistling through a knothole, with the cold rumble of the room beyond."""
    length = 6 + 1.5
    whistle = k.fx(k.noise("white", 820, length), "bandpass", 880, "40q", "bandpass", 880, "30q",
                   "tremolo", 0.4, 60, "gain", 26)
    overtone = k.fx(k.noise("white", 840, length), "bandpass", 1330, "40q", "tremolo", 0.267, 70, "gain", 22)
    rumble = k.fx(k.noise("brown", 860, length), "lowpass", 220, "gain", 4)
    return k.loop(k.mix((whistle, 0.6), (overtone, 0.3), (rumble, 0.5)), 6, 1.5)


def fly(base, seed):
    return lambda k: fly_buzz(k, base, 5.0, seed)


def fly_falling(k):
    buzz = fly_buzz(k, 230, 1.1, 5, falling=True)
    tick = k.fx(k.noise("white", 880, 0.02), "bandpass", 2500, "2q", "fade", "l", 0, 0.02, 0.018, "remix", "1", "1")
    return k.place(1.3, [(buzz, 0, 1.0), (tick, 1.12, 0.6)], channels=2)


def vibration(k):
    """A phone buzzing on a wooden table: one rattling pulse of 0.4 s, played again by
    its animation each second while nobody answers."""
    motor = k.fx(k.synth(0.4, "square", 160), "lowpass", 700, "tremolo", 24, 60)
    rattle = k.fx(k.synth(0.4, "sawtooth", 320), "bandpass", 1900, "2q", "tremolo", 24, 95, "gain", -8)
    pulse = k.fx(k.mix((motor, 1.0), (rattle, 0.7)), "fade", "l", 0.015, 0.4, 0.04)
    return k.fx(pulse, "reverb", 10, 50, 20, 100, 0, "trim", 0, 0.5)


def knock(k):
    """One knock from under the boathouse boards: a knuckle on wet wood, heard through it."""
    thump = k.fx(k.synth(0.35, "sine", "120:60"), "fade", "l", 0.002, 0.35, 0.3, "gain", 6)
    wood = k.fx(k.noise("brown", 940, 0.12), "bandpass", 420, "3q", "fade", "l", 0.001, 0.12, 0.11, "gain", 10)
    hit = k.mix((thump, 1.0), (wood, 0.8))
    return k.fx(hit, "lowpass", 1200, "reverb", 40, 60, 60, 100, 10, "trim", 0, 0.6)


def crow(k):
    """A crow's caw, twice, hoarse and close, over the open fen."""
    def caw(length, top):
        voice = k.fx(k.synth(length, "sawtooth", f"{top}:{top * 0.7:.0f}"), "bandpass", 1300, "1.2q",
                     "overdrive", 12, "tremolo", 38, 40, "fade", "l", 0.02, length, 0.08)
        return voice
    calls = k.place(1.0, [(caw(0.32, 720), 0, 1.0), (caw(0.28, 690), 0.5, 0.9)])
    return k.fx(calls, "reverb", 30, 50, 80, 100, 20, "trim", 0, 1.1)


def creak(k):
    """The swing's ropes creaking on the dead branch as it sways."""
    rub = k.fx(k.synth(0.7, "sawtooth", "90:140"), "bandpass", 900, "6q", "tremolo", 30, 85,
               "fade", "q", 0.12, 0.7, 0.25, "gain", 8)
    return k.fx(rub, "reverb", 20, 50, 40, 100, 0, "trim", 0, 0.8)


def sombras(k):
    """Page 78's shadows crawling over the text: the mere lapping under the hull, and far
    below it the drowned village murmuring, words that never quite come clear."""
    length = 11.0
    lap = k.fx(k.noise("brown", 900, length), "lowpass", 500, "tremolo", 0.35, 80, "gain", 2)
    under = k.fx(k.noise("pink", 920, length), "lowpass", 260, "tremolo", 0.13, 50)
    voices = [(whisper(k, lang, text, True, -500), at, 0.5)
              for (lang, text), at in zip(WHISPERS[:6], [0.8, 2.4, 4.1, 5.6, 7.2, 8.8])]
    murmur = k.fx(k.place(length, voices), "lowpass", 1400, "reverb", 90, 60, 100, 100, 40)
    drips = [(drip(k), at, 0.35) for at in (1.9, 4.6, 6.3, 9.5)]
    return k.fx(k.mix((lap, 0.7), (under, 0.6), (murmur, 0.9), (k.place(length, drips), 1.0)),
                "fade", "q", 1.5, length, 2.0)


@dataclass
class Sound:
    path: str                     # below book/assets/sounds/
    recipe: Callable
    bitrate: int                  # kbit/s, constant
    peak_db: float = -3.0
    fade_out: float = 0.0         # for one-shots whose recipe runs on past their end


SOUNDS = [
    # The soundtrack plan's list, in its order.
    Sound("ambient2.mp3", ambient2, 96, -4),
    Sound("ambient3.mp3", ambient3, 96, -4),
    Sound("miedo.mp3", miedo, 96, -3),
    Sound("rain_low2.mp3", rain_low2, 80, -8),
    Sound("intriga.mp3", intriga, 96, -3),
    Sound("ritmico.mp3", ritmico, 96, -3),
    Sound("sicofonia_mezcla.mp3", radio_mixed(False), 64, -3),
    Sound("sicofonia_mezcla_invertir.mp3", radio_mixed(True), 64, -3),
    Sound("effects/Scream7.mp3", scream7, 96, -2),
    Sound("gritos.mp3", gritos, 96, -4),
    Sound("GhostVoices.mp3", ghost_voices, 96, -3),
    Sound("effects/TrailerImpactI.mp3", impact, 128, -1),
    # Played by the pages and the shell.
    Sound("sicofonia_mezcla_en.mp3", radio_file("en", False), 64, -3),
    Sound("sicofonia_mezcla_es.mp3", radio_file("es", False), 64, -3),
    Sound("sicofonia_mezcla_invertir_en.mp3", radio_file("en", True), 64, -3),
    Sound("sicofonia_mezcla_invertir_es.mp3", radio_file("es", True), 64, -3),
    Sound("M_flip0.mp3", flip(0, 0.42, 0.22), 96, -4, 0.1),
    Sound("M_flip1.mp3", flip(1, 0.38, 0.18), 96, -4, 0.1),
    Sound("M_flip2.mp3", flip(2, 0.45, 0.26), 96, -4, 0.1),
    Sound("selection.mp3", selection, 96, -5, 0.3),
    Sound("rascar.mp3", rascar, 64, -6),
    Sound("effects/hole.mp3", hole, 64, -4),
    Sound("mosca_1.mp3", fly(196, 1), 80, -3),
    Sound("mosca_2.mp3", fly(221, 2), 80, -3),
    Sound("mosca_3.mp3", fly(247, 3), 80, -3),
    Sound("mosca_abajo.mp3", fly_falling, 80, -3),
    Sound("Anime_Page003_Sound.mp3", breathing, 64, -3),
    # Placed on the frames of page animations.
    Sound("effects/vibration.mp3", vibration, 64, -4),
    Sound("Anime_Page078_Sombras.mp3", sombras, 64, -5),
    Sound("effects/knock.mp3", knock, 64, -3),
    Sound("effects/crow.mp3", crow, 64, -4),
    Sound("effects/creak.mp3", creak, 64, -6),
]


def main(names):
    chosen = [s for s in SOUNDS if not names or s.path in names or Path(s.path).stem in names]
    if names and len(chosen) < len(set(names)):
        sys.exit("make_sounds: unknown sound among " + ", ".join(names))
    with tempfile.TemporaryDirectory() as t:
        k = Kit(Path(t))
        for s in chosen:
            out = OUT / s.path
            k.encode(s.recipe(k), out, s.peak_db, s.bitrate, s.fade_out)
            print(f"{s.path:36s} {out.stat().st_size // 1024:4d} KB  rms {rms_db(out):6.1f} dB")
            for f in Path(t).glob("*.wav"):
                if not f.name.startswith("bank_"):
                    f.unlink()


if __name__ == "__main__":
    main(sys.argv[1:])
