"""Small building blocks over sox, espeak-ng and lame for the book's sound recipes.

Every intermediate file is mono or stereo 44.1 kHz 32-bit float WAV, so mixes never clip
before the final level is set. sox runs with -R (repeatable noise), so the same recipe
gives the same file on every run; noise layers that must differ are cut from different
places of one long noise recording.
"""

import array
import math
import subprocess
import wave
from pathlib import Path

SR = 44100
FLOAT = ["-e", "floating-point", "-b", "32"]
BANK_SECONDS = 240


class Kit:
    def __init__(self, tmp: Path):
        self.tmp = tmp
        self.count = 0
        self.banks = {}

    # --- files -----------------------------------------------------------------------

    def fresh(self, stem="t") -> Path:
        self.count += 1
        return self.tmp / f"{stem}{self.count:05d}.wav"

    def sox(self, *args):
        subprocess.run(["sox", "-R", "-V1", *map(str, args)], check=True)

    def fx(self, src: Path, *effects) -> Path:
        """src through a chain of sox effects."""
        out = self.fresh()
        self.sox(src, *FLOAT, out, *effects)
        return out

    # --- sources ---------------------------------------------------------------------

    def synth(self, length, *spec, channels=1) -> Path:
        out = self.fresh()
        self.sox("-n", "-r", SR, "-c", channels, *FLOAT, out, "synth", length, *spec)
        return out

    def silence(self, length, channels=1) -> Path:
        return self.synth(length, "sine", 0, channels=channels) if length > 0 else None

    def noise(self, kind: str, start: float, length: float) -> Path:
        """length seconds of white, pink or brown noise, cut at start from a long take."""
        if kind not in self.banks:
            bank = self.tmp / f"bank_{kind}.wav"
            self.sox("-n", "-r", SR, "-c", 1, *FLOAT, bank, "synth", BANK_SECONDS, kind + "noise")
            self.banks[kind] = bank
        return self.fx(self.banks[kind], "trim", start % (BANK_SECONDS - length), length)

    def speech(self, text: str, voice: str, speed=120, pitch=50, gap=0) -> Path:
        """espeak-ng speaking text, resampled to the kit's rate."""
        raw = self.fresh("say")
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-g", str(gap),
                        "-w", str(raw), text], check=True)
        return self.fx(raw, "rate", SR)

    # --- arranging -------------------------------------------------------------------

    def mix(self, *parts) -> Path:
        """parts: (file, gain) pairs, summed without rescaling."""
        parts = [p for p in parts if p[0] is not None]
        if len(parts) == 1:
            return self.fx(parts[0][0], "vol", parts[0][1])
        out = self.fresh()
        args = []
        for f, g in parts:
            args += ["-v", g, f]
        self.sox("-m", *args, *FLOAT, out)
        return out

    def place(self, length, events, channels=1) -> Path:
        """events: (file, start seconds, gain); a bed of silence length seconds long."""
        parts = [(self.silence(length, channels), 1.0)]
        for f, at, gain in events:
            parts.append((self.fx(f, "pad", max(0.0, at)) if at > 0 else f, gain))
        return self.fx(self.mix(*parts), "trim", 0, length)

    def concat(self, *files) -> Path:
        out = self.fresh()
        self.sox(*[f for f in files if f is not None], *FLOAT, out)
        return out

    def stereo(self, left: Path, right: Path) -> Path:
        out = self.fresh()
        self.sox("-M", left, right, *FLOAT, out)
        return out

    def pan(self, src: Path, position: float) -> Path:
        """A mono file placed between left (-1) and right (+1), equal power."""
        a = (position + 1) * math.pi / 4
        return self.fx(src, "remix", f"1v{math.cos(a):.4f}", f"1v{math.sin(a):.4f}")

    def loop(self, material: Path, length: float, overlap: float) -> Path:
        """Cuts a seamless loop of length seconds from material at least length + overlap
        long: the stretch after the loop point is cross-faded into the start, so the last
        sample runs straight on into the first."""
        head = self.fx(material, "trim", 0, overlap, "fade", "q", overlap)
        tail = self.fx(material, "trim", length, overlap, "fade", "q", 0, overlap, overlap)
        body = self.fx(material, "trim", overlap, length - overlap)
        return self.concat(self.mix((head, 1.0), (tail, 1.0)), body)

    # --- hand-made signals ----------------------------------------------------------

    def write_float(self, samples, channels=1) -> Path:
        """Writes Python floats (interleaved when stereo) through a 16-bit WAV."""
        pcm = array.array("h", (max(-32767, min(32767, int(s * 32767))) for s in samples))
        raw = self.fresh("py")
        with wave.open(str(raw), "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        return self.fx(raw)

    # --- finishing -------------------------------------------------------------------

    def encode(self, src: Path, out: Path, peak_db: float, bitrate: int, fade_out=0.0):
        """Sets the peak level, dithers to 16 bits and encodes MP3 (constant bit rate, with
        the encoder's delay and padding recorded so decoders can loop without a gap)."""
        out.parent.mkdir(parents=True, exist_ok=True)
        pcm = self.fresh("pcm")
        effects = ["gain", "-n", peak_db]
        if fade_out > 0:
            effects = ["fade", "q", 0, duration(src), fade_out] + effects
        self.sox(src, "-b", 16, "-e", "signed-integer", pcm, *effects, "dither", "-s")
        channels = int(subprocess.run(["soxi", "-c", str(pcm)], check=True, capture_output=True,
                                      text=True).stdout.strip())
        mode = "m" if channels == 1 else "j"
        subprocess.run(["lame", "--quiet", "--cbr", "-b", str(bitrate), "-m", mode, "-q", "2",
                        str(pcm), str(out)], check=True)


def duration(path: Path) -> float:
    res = subprocess.run(["soxi", "-D", str(path)], capture_output=True, text=True, check=True)
    return float(res.stdout.strip())


def rms_db(path: Path) -> float:
    res = subprocess.run(["sox", str(path), "-n", "stats"], capture_output=True, text=True, check=True)
    for line in res.stderr.splitlines():
        if line.startswith("RMS lev dB"):
            return float(line.split()[3])
    return float("nan")
