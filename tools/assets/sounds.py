"""Songs and the scare sound. Each song is a short loop of chords, bass,
melody and drums, synthesised from a fixed seed. A song starts and ends in
silence on a bar line, so it loops without a click at the seam."""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "pentatonic": [0, 2, 4, 7, 9, 12, 14],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}

# name: (root midi note, scale, tempo, lead, pad, drums, seconds target, progression)
SONGS = [
    ("background.mp3", 60, "major", 112, "square", "soft", "pop", 32, [0, 5, 3, 4]),
    ("bg.mp3", 62, "major", 96, "sine", "warm", "light", 36, [0, 3, 4, 3]),
    ("bg1.mp3", 57, "minor", 128, "saw", "dark", "drive", 34, [0, 5, 6, 4]),
    ("bg2.mp3", 65, "pentatonic", 140, "square", "bright", "pop", 31, [0, 3, 4, 0]),
    ("bg3.mp3", 64, "mixolydian", 104, "pluck", "warm", "light", 37, [0, 6, 3, 0]),
    ("bg4.mp3", 55, "harmonic", 84, "sine", "strings", "waltz", 40, [0, 3, 4, 0]),
    ("bg5.mp3", 67, "major", 120, "pluck", "soft", "pop", 32, [0, 4, 5, 3]),
    ("bg6.mp3", 60, "pentatonic", 150, "square", "bright", "chip", 33, [0, 5, 3, 4]),
    ("bg7.mp3", 58, "dorian", 92, "sine", "dark", "light", 42, [0, 3, 0, 4]),
    ("bg8.mp3", 63, "minor", 100, "pluck", "warm", "light", 38, [0, 5, 2, 4]),
    ("bg9.mp3", 66, "major", 88, "sine", "strings", "none", 44, [0, 3, 5, 4]),
    ("bg10.mp3", 59, "minor", 136, "saw", "dark", "drive", 32, [0, 6, 5, 4]),
    ("bg11.mp3", 62, "mixolydian", 108, "pluck", "soft", "pop", 36, [0, 6, 0, 3]),
    ("bg12.mp3", 56, "dorian", 118, "saw", "bright", "drive", 33, [0, 3, 6, 4]),
    ("bg13.mp3", 53, "harmonic", 124, "square", "dark", "march", 35, [0, 3, 4, 4]),
    ("bg14.mp3", 61, "minor", 80, "sine", "strings", "light", 45, [0, 5, 3, 6]),
    ("bg15.mp3", 64, "major", 132, "square", "bright", "chip", 31, [0, 4, 5, 3]),
]


def freq(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


def envelope(n, attack, release):
    env = np.ones(n, dtype=np.float32)
    a, r = min(int(attack * RATE), n), min(int(release * RATE), n)
    if a:
        env[:a] = np.linspace(0, 1, a)
    if r:
        env[n - r:] *= np.linspace(1, 0, r)
    return env


def tone(kind, f, seconds):
    n = int(seconds * RATE)
    t = np.arange(n, dtype=np.float32) / RATE
    ph = 2 * math.pi * f * t
    if kind == "sine":
        w = np.sin(ph) + 0.25 * np.sin(2 * ph)
        env = envelope(n, 0.02, 0.12)
    elif kind == "square":
        w = sum(np.sin((2 * k + 1) * ph) / (2 * k + 1) for k in range(6)) * 0.8
        env = envelope(n, 0.005, 0.05) * np.exp(-t * 2.0)
    elif kind == "saw":
        w = sum(np.sin(k * ph) / k for k in range(1, 9)) * 0.6
        env = envelope(n, 0.01, 0.08)
    elif kind == "pluck":
        w = sum(np.sin(k * ph) * np.exp(-t * (3 + 2 * k)) / k for k in range(1, 7))
        env = envelope(n, 0.002, 0.05)
    elif kind == "pad":
        w = np.sin(ph) + 0.5 * np.sin(ph * 1.003) + 0.3 * np.sin(2 * ph * 0.998)
        env = envelope(n, min(0.3, seconds / 3), min(0.4, seconds / 3))
    else:
        raise ValueError(kind)
    return (w * env).astype(np.float32)


def add(buf, start, sig, gain, pan=0.0):
    i = int(start * RATE)
    j = min(len(buf), i + len(sig))
    if j <= i:
        return
    left, right = gain * (1 - pan) * 0.5, gain * (1 + pan) * 0.5
    buf[i:j, 0] += sig[:j - i] * left
    buf[i:j, 1] += sig[:j - i] * right


def drum(kind, rng):
    if kind == "kick":
        n = int(0.25 * RATE)
        t = np.arange(n) / RATE
        f = 110 * np.exp(-t * 25) + 45
        return (np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t * 14)).astype(np.float32)
    if kind == "snare":
        n = int(0.18 * RATE)
        t = np.arange(n) / RATE
        noise = rng.uniform(-1, 1, n)
        return ((noise * 0.7 + 0.3 * np.sin(2 * math.pi * 190 * t)) * np.exp(-t * 22)).astype(np.float32)
    n = int(0.05 * RATE)
    t = np.arange(n) / RATE
    noise = rng.uniform(-1, 1, n)
    noise = np.diff(noise, prepend=0)
    return (noise * np.exp(-t * 80)).astype(np.float32)


def song(spec):
    name, root, scale_name, bpm, lead, pad, drums, target, prog = spec
    rng = np.random.default_rng(sum(ord(c) for c in name) * 7919)
    scale = SCALES[scale_name]
    beat = 60.0 / bpm
    bar = beat * (3 if drums == "waltz" else 4)
    beats_per_bar = 3 if drums == "waltz" else 4
    bars = max(8, int(math.ceil(max(target, 30.5) / bar / 4)) * 4)
    seconds = bars * bar
    buf = np.zeros((int(seconds * RATE) + 1, 2), dtype=np.float32)

    def degree(d, octave=0):
        o, i = divmod(d, len(scale))
        return root + scale[i] + 12 * (o + octave)

    # a motif, varied every other phrase
    motif = [int(rng.integers(0, 7)) for _ in range(8)]
    rhythm = rng.choice([0.5, 1.0, 1.0, 1.5, 0.5], size=8)
    drum_hits = {k: drum(k, rng) for k in ("kick", "snare", "hat")}
    for b in range(bars):
        start = b * bar
        chord_root = prog[b % len(prog)]
        last_bar = b == bars - 1
        # pad chord
        pad_len = bar * (0.9 if last_bar else 1.05)
        for k, d in enumerate((chord_root, chord_root + 2, chord_root + 4)):
            add(buf, start, tone("pad", freq(degree(d, -1 if pad == "dark" else 0)), pad_len),
                0.10 if pad != "strings" else 0.14, pan=(k - 1) * 0.4)
        # bass on every beat (or first and third)
        for s in range(beats_per_bar):
            if drums in ("light", "none") and s % 2:
                continue
            add(buf, start + s * beat, tone("sine", freq(degree(chord_root, -2)), beat * 0.9), 0.28)
        # melody: motif shifted with the chord, rests on the final bar
        if not last_bar:
            t = 0.0
            phrase = (b // 4) % 2
            for k in range(8):
                if t >= beats_per_bar:
                    break
                step = motif[k] + (chord_root if phrase else 0) + (1 if (b % 4 == 3 and k == 0) else 0)
                dur = min(rhythm[k], beats_per_bar - t) * beat
                add(buf, start + t * beat, tone(lead, freq(degree(step, 1)), dur * 0.95), 0.16, pan=0.15)
                t += rhythm[k]
        # drums
        if drums != "none" and not last_bar:
            for s in range(beats_per_bar * 2):
                tt = start + s * beat / 2
                if drums == "waltz":
                    if s == 0:
                        add(buf, tt, drum_hits["kick"], 0.4)
                    elif s % 2 == 0:
                        add(buf, tt, drum_hits["hat"], 0.12)
                    continue
                if s % 4 == 0 or (drums in ("drive", "march") and s % 2 == 0):
                    add(buf, tt, drum_hits["kick"], 0.45)
                if s % 4 == 2 and drums != "light":
                    add(buf, tt, drum_hits["snare"], 0.22)
                if drums in ("pop", "drive", "chip") or s % 2 == 0:
                    add(buf, tt, drum_hits["hat"], 0.08, pan=-0.3)
    buf = buf[: int(seconds * RATE)]
    # the seam: silent first and last few milliseconds
    n = len(buf)
    fade = int(0.02 * RATE)
    buf[:fade] *= np.linspace(0, 1, fade)[:, None]
    buf[n - fade * 10:] *= np.linspace(1, 0, fade * 10)[:, None]
    peak = np.max(np.abs(buf)) or 1.0
    return buf / peak * 0.85


def scare_sound():
    rng = np.random.default_rng(666)
    n = int(1.3 * RATE)
    t = np.arange(n) / RATE
    f = 900 * np.exp(-t * 1.2) + 300
    screech = np.sign(np.sin(2 * math.pi * np.cumsum(f) / RATE)) * 0.5
    screech += 0.5 * np.sin(2 * math.pi * np.cumsum(f * 1.06) / RATE)
    noise = rng.uniform(-1, 1, n) * 0.6
    env = np.minimum(1, t / 0.01) * np.exp(-t * 1.6)
    mono = (screech + noise) * env
    fade = int(0.02 * RATE)
    mono[-fade:] *= np.linspace(1, 0, fade)
    mono = mono / np.max(np.abs(mono)) * 0.98
    return np.stack([mono, mono], -1).astype(np.float32)


def write_mp3(samples, path, bitrate):
    pcm = (np.clip(samples, -1, 1) * 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "x.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "-b", str(bitrate), "--resample", "44.1", "-m", "j",
                        "--noreplaygain", "-q", "2", wav_path, path], check=True)


def make_all(out):
    for spec in SONGS:
        write_mp3(song(spec), os.path.join(out, spec[0]), 64)
    write_mp3(scare_sound(), os.path.join(out, "jk.mp3"), 96)
