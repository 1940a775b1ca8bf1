#!/usr/bin/python3
"""Makes every sound and music file of the game into data/sound and data/music.

Effects are synthesised here (numpy), voices start from espeak-ng and are shaped with sox, and
the music is rendered here and encoded with oggenc. Everything is deterministic: the same run
makes the same samples. Run through tools/audio/regenerate, which installs the tools.
"""
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")
SR = 22050          # effects and voices
MUSIC_SR = 32000    # music


def rng(seed):
    return np.random.default_rng(seed)


# ---------------------------------------------------------------------------------------------
# Writing


def write_wav(rel_path, signal, rate=SR, peak=0.89):
    """Mono 16-bit PCM: RIFF, WAVE, a 16-byte "fmt " chunk and "data" right after it (the game's
    reader accepts nothing between them)."""
    signal = np.asarray(signal, dtype=np.float64)
    top = np.max(np.abs(signal))
    if top > 0:
        signal = signal * (peak / top)
    pcm = np.clip(np.round(signal * 32767.0), -32768, 32767).astype("<i2").tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(pcm))
    path = os.path.join(DATA, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + pcm)
    print(f"{rel_path}: {len(signal) / rate:.2f} s")


def write_ogg(rel_path, stereo, rate=MUSIC_SR, quality="0", peak=0.8):
    """Stereo float samples (n x 2) to Ogg Vorbis through a temporary 16-bit WAV and oggenc."""
    top = np.max(np.abs(stereo))
    if top > 0:
        stereo = stereo * (peak / top)
    pcm = np.clip(np.round(stereo * 32767.0), -32768, 32767).astype("<i2").tobytes()
    path = os.path.join(DATA, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE"
        header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16)
        header += b"data" + struct.pack("<I", len(pcm))
        with open(wav, "wb") as f:
            f.write(header + pcm)
        subprocess.run(["oggenc", "-Q", "-q", quality, "--serial", "1", "-o", path, wav], check=True)
    print(f"{rel_path}: {len(stereo) / rate:.2f} s, {os.path.getsize(path)} bytes")


# ---------------------------------------------------------------------------------------------
# Signal helpers


def seconds(t, rate=SR):
    return int(round(t * rate))


def timeline(n, rate=SR):
    return np.arange(n) / rate


def spectral_filter(x, rate, low=None, high=None, order=2):
    """Zero-phase band limits in the frequency domain (a smooth Butterworth-like magnitude)."""
    n = len(x)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1.0 / rate)
    gain = np.ones_like(f)
    if high is not None:
        gain /= np.sqrt(1.0 + (f / high) ** (2 * order))
    if low is not None:
        with np.errstate(divide="ignore"):
            gain /= np.sqrt(1.0 + (low / np.maximum(f, 1e-6)) ** (2 * order))
    return np.fft.irfft(spectrum * gain, n)


def lowpass(x, cutoff, rate=SR, order=2):
    return spectral_filter(np.concatenate([x, np.zeros(2048)]), rate, high=cutoff, order=order)[: len(x)]


def highpass(x, cutoff, rate=SR, order=2):
    return spectral_filter(np.concatenate([x, np.zeros(2048)]), rate, low=cutoff, order=order)[: len(x)]


def bandpass(x, low, high, rate=SR, order=2):
    return spectral_filter(np.concatenate([x, np.zeros(2048)]), rate, low=low, high=high, order=order)[: len(x)]


def decay(n, tau, rate=SR):
    return np.exp(-timeline(n, rate) / tau)


def attack(n, t, rate=SR):
    a = np.ones(n)
    k = max(1, seconds(t, rate))
    a[:k] = np.linspace(0.0, 1.0, k)
    return a


def fade_out(x, t, rate=SR):
    k = min(len(x), seconds(t, rate))
    y = x.copy()
    y[-k:] *= np.linspace(1.0, 0.0, k) ** 2
    return y


def sweep(n, f0, f1, tau, rate=SR):
    """A sine whose frequency falls from f0 toward f1 with time constant tau."""
    t = timeline(n, rate)
    freq = f1 + (f0 - f1) * np.exp(-t / tau)
    return np.sin(2 * np.pi * np.cumsum(freq) / rate)


def place(out, x, at):
    end = min(len(out), at + len(x))
    out[at:end] += x[: end - at]


def small_room(x, seed, rate=SR, length=0.25, tau=0.06, mix=0.3):
    n = seconds(length, rate)
    ir = rng(seed).standard_normal(n) * decay(n, tau, rate)
    ir = lowpass(ir, 4000, rate)
    ir /= np.sqrt(np.sum(ir**2))
    size = len(x) + n - 1
    wet = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)
    dry = np.concatenate([x, np.zeros(len(wet) - len(x))])
    return dry + mix * wet


def soft_clip(x, drive):
    return np.tanh(drive * x) / np.tanh(drive)


# ---------------------------------------------------------------------------------------------
# Weapons


def pistol_shoot():
    n = seconds(0.55)
    r = rng(11)
    crack = highpass(r.standard_normal(n), 900) * decay(n, 0.012) * attack(n, 0.0004)
    body = lowpass(r.standard_normal(n), 2500) * decay(n, 0.05)
    thump = sweep(n, 180, 55, 0.03) * decay(n, 0.07)
    shot = 1.0 * crack + 0.6 * body + 0.8 * thump
    shot = soft_clip(shot / np.max(np.abs(shot)), 2.5)
    return fade_out(small_room(shot, 12, length=0.5, tau=0.12, mix=0.5)[:n], 0.15)


def uzi_shoot():
    # Short and bright: the gun fires every 0.08 s and each shot restarts the sound.
    n = seconds(0.22)
    r = rng(21)
    crack = bandpass(r.standard_normal(n), 1200, 7000) * decay(n, 0.008) * attack(n, 0.0003)
    body = bandpass(r.standard_normal(n), 300, 3000) * decay(n, 0.03)
    thump = sweep(n, 220, 80, 0.02) * decay(n, 0.035)
    bolt = bandpass(r.standard_normal(n), 3000, 8000) * decay(n, 0.004)
    shot = crack + 0.5 * body + 0.6 * thump
    place(shot, 0.35 * bolt[: seconds(0.02)], seconds(0.045))
    shot = soft_clip(shot / np.max(np.abs(shot)), 3.0)
    return fade_out(small_room(shot, 22, length=0.2, tau=0.05, mix=0.35)[:n], 0.06)


def pistol_s_shoot():
    # A silenced shot: a muffled puff and the slide's click, no crack.
    n = seconds(0.3)
    r = rng(31)
    puff = lowpass(r.standard_normal(n), 1100, order=3) * decay(n, 0.035) * attack(n, 0.003)
    thud = sweep(n, 140, 70, 0.03) * decay(n, 0.04)
    click = bandpass(r.standard_normal(n), 2500, 6000) * decay(n, 0.003)
    shot = puff + 0.5 * thud
    place(shot, 0.25 * click[: seconds(0.015)], seconds(0.03))
    return fade_out(shot, 0.08)


def metal_click(seed, pitch, length=0.09, ring=0.02, noise_tau=0.002):
    """A metallic click: a noise tick with a few inharmonic ringing partials."""
    n = seconds(length)
    r = rng(seed)
    tick = highpass(r.standard_normal(n), 2000) * decay(n, noise_tau)
    t = timeline(n)
    partials = sum(a * np.sin(2 * np.pi * pitch * m * t + p)
                   for a, m, p in [(1.0, 1.0, 0.0), (0.6, 2.76, 1.0), (0.4, 5.40, 2.0), (0.25, 8.93, 0.5)])
    return tick + 0.5 * partials * decay(n, ring)


def reload(clicks, total, seed):
    out = np.zeros(seconds(total))
    for i, (at, pitch, gain, length) in enumerate(clicks):
        place(out, gain * metal_click(seed + i, pitch, length), seconds(at))
    return small_room(out, seed, length=0.15, tau=0.03, mix=0.2)[: len(out)]


def pistol_reload():
    # Magazine out, magazine in, slide back and forward.
    return reload([(0.02, 2300, 0.7, 0.08), (0.45, 1900, 1.0, 0.1), (0.72, 2600, 0.8, 0.07),
                   (0.80, 3100, 0.9, 0.09)], 0.95, 41)


def uzi_reload():
    # Magazine out, a rattle, magazine slapped in, bolt pulled and released.
    return reload([(0.02, 1700, 0.8, 0.09), (0.10, 2100, 0.3, 0.05), (0.48, 1500, 1.0, 0.12),
                   (0.52, 2400, 0.4, 0.06), (0.78, 2000, 0.8, 0.08), (0.86, 2800, 1.0, 0.1)], 0.98, 51)


# ---------------------------------------------------------------------------------------------
# Bodies and steps


def step(seed, tone):
    n = seconds(0.16)
    r = rng(seed)
    heel = lowpass(r.standard_normal(n), 700) * decay(n, 0.018) * attack(n, 0.002)
    scuff = bandpass(r.standard_normal(n), 1500, 4000) * decay(n, 0.01)
    thump = np.sin(2 * np.pi * tone * timeline(n)) * decay(n, 0.02)
    out = heel + 0.6 * thump
    place(out, 0.25 * scuff, seconds(0.025))
    return fade_out(out, 0.05)


def bodyhit():
    # A body hitting the floor: a dull low thud with a little slap.
    n = seconds(0.35)
    r = rng(61)
    thud = sweep(n, 110, 50, 0.04) * decay(n, 0.08)
    mass = lowpass(r.standard_normal(n), 400, order=3) * decay(n, 0.05) * attack(n, 0.002)
    slap = bandpass(r.standard_normal(n), 800, 3000) * decay(n, 0.008)
    out = thud + 0.8 * mass + 0.3 * slap
    return fade_out(soft_clip(out / np.max(np.abs(out)), 1.5), 0.1)


def bullethit_default():
    # A bullet striking a wall: a hard tick and a spray of grit.
    n = seconds(0.4)
    r = rng(71)
    tick = highpass(r.standard_normal(n), 1500) * decay(n, 0.004)
    knock = bandpass(r.standard_normal(n), 500, 2500) * decay(n, 0.02)
    grit = np.zeros(n)
    for k in range(18):
        at = seconds(0.01 + r.uniform(0.0, 0.25) * (k / 18.0) ** 0.5)
        m = seconds(0.006)
        grain = highpass(r.standard_normal(m), 2500) * np.hanning(m)
        place(grit, grain * r.uniform(0.1, 0.4) * np.exp(-at / (0.1 * SR)), at)
    out = tick + 0.7 * knock + grit
    return fade_out(small_room(out, 72, length=0.2, tau=0.05, mix=0.25)[:n], 0.1)


# ---------------------------------------------------------------------------------------------
# Voices: espeak-ng for the vowel, sox for a rough throat, pitch falls and the room.


def glide(x, start, end, curve=1.5):
    """Plays `x` at a speed sliding from `start` to `end`: pitch and pace fall together, as a
    voice sinks at the end of a cry, without the clicks of a block-wise pitch shifter."""
    out_len = int(len(x) / ((start + end) / 2))
    u = np.linspace(0.0, 1.0, out_len)
    speed = start + (end - start) * u**curve
    pos = np.cumsum(speed)
    pos = pos[pos < len(x) - 1]
    return np.interp(pos, np.arange(len(x)), x)


def voice(rel_path, phonemes, espeak_voice, espeak_pitch, speed, sox_effects, fall, seed):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        shaped = os.path.join(tmp, "shaped.raw")
        subprocess.run(["espeak-ng", "-v", espeak_voice, "-p", str(espeak_pitch), "-s", str(speed), "-a", "120",
                        "-w", raw, f"[[{phonemes}]]"], check=True)
        subprocess.run(["sox", "-R", "-D", raw, "-r", str(SR), "-c", "1", "-b", "16", "-e", "signed-integer", "-t", "raw",
                        shaped, "silence", "1", "0.005", "2%", "reverse", "silence", "1", "0.01", "1%",
                        "reverse", "gain", "-8"] + sox_effects, check=True)
        samples = np.frombuffer(open(shaped, "rb").read(), dtype="<i2").astype(np.float64) / 32768.0
    samples = lowpass(glide(samples, 1.0, fall), 3400, order=4)  # drops the images of the resampling
    samples = fade_out(samples * attack(len(samples), 0.01), 0.06)
    samples = small_room(samples, seed, length=0.3, tau=0.07, mix=0.25)
    write_wav(rel_path, fade_out(samples, 0.12))


def voices():
    # The player: a clipped grunt and a falling cry; the enemy: lower, rougher.
    voice("sound/vo/pl_pain_2.wav", "'V::h", "en+m3", 35, 130,
          ["overdrive", "8", "lowpass", "3200"], 0.85, 91)
    voice("sound/vo/pl_die_1.wav", "'A::::::@", "en+m3", 45, 70,
          ["tempo", "0.7", "overdrive", "12", "lowpass", "3000", "tremolo", "9", "30"], 0.55, 92)
    voice("sound/vo/en_pain_2.wav", "'U::g", "en+m7", 15, 130,
          ["pitch", "-200", "overdrive", "10", "lowpass", "2800"], 0.85, 93)
    voice("sound/vo/en_die_1.wav", "'O::::::a@", "en+m7", 20, 65,
          ["tempo", "0.7", "pitch", "-250", "overdrive", "14", "lowpass", "2600", "tremolo", "7", "35"], 0.5, 94)


# ---------------------------------------------------------------------------------------------
# Music: notes rendered additively into a buffer; the fight loop wraps every tail round to its
# start, so the file joins its own beginning without a seam.

A4 = 440.0


def note_hz(midi):
    return A4 * 2.0 ** ((midi - 69) / 12.0)


def saw_note(hz, length, rate, brightness, detune=0.0, harmonics=40):
    """A band-limited sawtooth whose upper harmonics fall off above `brightness` Hz."""
    n = int(length * rate)
    t = np.arange(n) / rate
    out = np.zeros(n)
    for k in range(1, harmonics + 1):
        f = hz * k
        if f > rate * 0.45:
            break
        w = (1.0 / k) / np.sqrt(1.0 + (f / brightness) ** 4)
        out += w * (np.sin(2 * np.pi * f * (1 + detune) * t + k) + np.sin(2 * np.pi * f * (1 - detune) * t + 2 * k))
    return out


def adsr(n, rate, a, d, s, r):
    env = np.full(n, s)
    ka, kd, kr = int(a * rate), int(d * rate), int(r * rate)
    ka = max(1, min(ka, n))
    env[:ka] = np.linspace(0, 1, ka)
    kd = min(kd, n - ka)
    if kd > 0:
        env[ka:ka + kd] = np.linspace(1, s, kd)
    kr = min(kr, n)
    env[n - kr:] *= np.linspace(1, 0, kr)
    return env


class Mix:
    def __init__(self, length, rate, wrap):
        self.rate = rate
        self.wrap = wrap
        self.n = int(round(length * rate))
        self.out = np.zeros((self.n + (0 if wrap else int(6 * rate)), 2))

    def add(self, x, t, pan=0.0, gain=1.0):
        at = int(round(t * self.rate))
        left, right = gain * np.cos((pan + 1) * np.pi / 4) * np.sqrt(2), gain * np.sin((pan + 1) * np.pi / 4) * np.sqrt(2)
        size = len(self.out)
        while len(x):
            at %= size if self.wrap else size + len(x)
            if at >= size:
                return
            part = x[: size - at]
            self.out[at:at + len(part), 0] += left * part
            self.out[at:at + len(part), 1] += right * part
            x = x[len(part):] if self.wrap else x[:0]
            at += len(part)


def circular_reverb(stereo, rate, seconds_long, tau, mix, seed, wrap):
    r = rng(seed)
    n = int(seconds_long * rate)
    out = stereo.copy()
    for c in range(2):
        ir = r.standard_normal(n) * np.exp(-np.arange(n) / (tau * rate))
        ir[: int(0.012 * rate)] = 0.0  # a short gap before the reflections
        ir = spectral_filter(ir, rate, high=5000)
        ir /= np.sqrt(np.sum(ir**2))
        x = stereo[:, c]
        if wrap:
            size = len(x)
            irp = np.zeros(size)
            irp[:n] = ir[:size] if n > size else ir
            wet = np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(irp), size)
        else:
            size = len(x) + n
            wet = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[: len(x)]
        out[:, c] += mix * wet
    return out


def kick(rate):
    n = int(0.35 * rate)
    t = np.arange(n) / rate
    freq = 45 + 110 * np.exp(-t / 0.03)
    body = np.sin(2 * np.pi * np.cumsum(freq) / rate) * np.exp(-t / 0.12)
    click = rng(101).standard_normal(n) * np.exp(-t / 0.002)
    return soft_clip(body + 0.3 * click, 1.8)


def snare(rate, seed):
    n = int(0.25 * rate)
    t = np.arange(n) / rate
    noise = spectral_filter(rng(seed).standard_normal(n), rate, low=1200, high=8000) * np.exp(-t / 0.06)
    tone = np.sin(2 * np.pi * 185 * t) * np.exp(-t / 0.04)
    return noise + 0.6 * tone


def hat(rate, seed, open_=False):
    n = int((0.25 if open_ else 0.06) * rate)
    t = np.arange(n) / rate
    return spectral_filter(rng(seed).standard_normal(n), rate, low=7000) * np.exp(-t / (0.08 if open_ else 0.015))


def tom(rate, hz):
    n = int(0.4 * rate)
    t = np.arange(n) / rate
    freq = hz * (1 + 0.6 * np.exp(-t / 0.04))
    return np.sin(2 * np.pi * np.cumsum(freq) / rate) * np.exp(-t / 0.15)


def pluck(rate, hz, length):
    n = int(length * rate)
    t = np.arange(n) / rate
    out = np.zeros(n)
    for k in range(1, 9):
        out += (0.7**k) * np.sin(2 * np.pi * hz * k * t) * np.exp(-t * (8 + 5 * k))
    return out


def fight_loop():
    rate = MUSIC_SR
    bpm = 140.0
    beat = 60.0 / bpm
    s16 = beat / 4
    bars = 16
    length = bars * 4 * beat  # 27.4 s
    mix = Mix(length, rate, wrap=True)
    k, sn, sn2 = kick(rate), snare(rate, 201), snare(rate, 202)
    hats = [hat(rate, 300 + i) for i in range(4)]
    open_hat = hat(rate, 310, open_=True)

    # D minor; the harmony moves every two bars: Dm, Bb, Gm, A (the A major chord keeps it tense).
    roots = [38, 38, 34, 34, 31, 31, 33, 33]  # D2, Bb1, G1, A1 (midi)
    chord_tones = {38: [62, 65, 69], 34: [58, 62, 65], 31: [55, 58, 62], 33: [57, 61, 64]}
    bass_pattern = [0, 0, 12, 0, 0, 10, 0, 7, 0, 0, 12, 0, 3, 0, 10, 12]  # offsets in 16ths

    for bar in range(bars):
        t0 = bar * 4 * beat
        root = roots[bar % 8]
        # Drums: kick on 1 and the "and" of 2 and 3, snare on 2 and 4, sixteenth hats.
        for pos in [0, 6, 8, 11] + ([14] if bar % 4 == 3 else []):
            mix.add(k, t0 + pos * s16, 0.0, 1.0)
        for pos in [4, 12]:
            mix.add(sn if bar % 2 else sn2, t0 + pos * s16, 0.1, 0.55)
        for pos in range(16):
            accent = 0.28 if pos % 4 == 2 else 0.14
            if pos == 14 and bar % 2 == 1:
                mix.add(open_hat, t0 + pos * s16, 0.45, 0.2)
            else:
                mix.add(hats[pos % 4], t0 + pos * s16, 0.45, accent)
        # Bass: sixteenth ostinato on the root, muted plucks.
        for pos in range(16):
            if bar >= 4 or pos % 2 == 0:
                off = bass_pattern[pos] if pos % 2 == 0 else 0
                hz = note_hz(root + off)
                x = saw_note(hz, s16 * 0.95, rate, 500 + 250 * (pos % 4 == 0)) * adsr(int(s16 * 0.95 * rate), rate, 0.003, 0.05, 0.5, 0.02)
                mix.add(x, t0 + pos * s16, -0.05, 0.32)
        # Pad: the chord, held across the two bars, slow attack; a minor second on top in the A bars.
        if bar % 2 == 0:
            tones = chord_tones[root]
            if root == 33:
                tones = tones + [70]
            for m in tones:
                x = saw_note(note_hz(m - 12), 8 * beat, rate, 900, detune=0.004, harmonics=16)
                x *= adsr(len(x), rate, 1.2, 0.5, 0.8, 1.0)
                mix.add(x, t0, -0.4 + 0.25 * (m % 3), 0.05)
        # Stabs from bar 5: off-beat staccato chords.
        if bar >= 4:
            for pos in [3, 7, 10]:
                for m in chord_tones[root]:
                    x = saw_note(note_hz(m), 0.14, rate, 2500, detune=0.003, harmonics=20)
                    x *= adsr(len(x), rate, 0.004, 0.08, 0.3, 0.05)
                    mix.add(x, t0 + pos * s16, -0.55, 0.07)
        # Lead from bar 9: a nervous sixteenth arpeggio.
        if bar >= 8:
            tones = chord_tones[root]
            arp = [tones[0] + 12, tones[1], tones[2], tones[1]]
            for pos in range(16):
                mix.add(pluck(rate, note_hz(arp[pos % 4]), 0.25), t0 + pos * s16, 0.5, 0.12 + 0.06 * (pos % 4 == 0))
        # A tom fill closes the loop and leads back into its start.
        if bar == bars - 1:
            for i, pos in enumerate([8, 10, 12, 13, 14, 15]):
                mix.add(tom(rate, [200, 180, 150, 150, 120, 100][i]), t0 + pos * s16, -0.3 + 0.12 * i, 0.6)

    out = circular_reverb(mix.out, rate, 1.6, 0.35, 0.25, 401, wrap=True)
    out = soft_clip(out / np.max(np.abs(out)), 1.3)
    return out


def stinger(chords, rate, seed, dark):
    """Chords as (time, length, midi notes, brightness) with a timpani-like hit under the first."""
    mix = Mix(0.0, rate, wrap=False)
    end = 0.0
    for t, length, notes, bright in chords:
        for m in notes:
            x = saw_note(note_hz(m), length, rate, bright, detune=0.003, harmonics=24)
            x *= adsr(len(x), rate, 0.03 if not dark else 0.15, 0.3, 0.7, min(1.2, length * 0.6))
            mix.add(x, t, -0.3 + 0.2 * ((m * 7) % 4), 0.12)
        end = max(end, t + length)
    n = int(1.2 * rate)
    tt = np.arange(n) / rate
    boom = np.sin(2 * np.pi * np.cumsum((55 if dark else 73) * (1 + 0.4 * np.exp(-tt / 0.05))) / rate) * np.exp(-tt / 0.4)
    boom += 0.3 * spectral_filter(rng(seed).standard_normal(n), rate, high=600) * np.exp(-tt / 0.2)
    mix.add(fade_out(boom, 0.5, rate), chords[0][0], 0.0, 0.9)
    if not dark:
        cymbal = spectral_filter(rng(seed + 1).standard_normal(int(2.5 * rate)), rate, low=5000)
        cymbal *= np.exp(-np.arange(len(cymbal)) / (0.8 * rate))
        cymbal = fade_out(cymbal, 1.5, rate)
        mix.add(cymbal, chords[-1][0], 0.3, 0.15)
    out = circular_reverb(mix.out, rate, 2.5, 0.6, 0.35, seed + 2, wrap=False)
    total = int((end + 1.5) * rate)
    out = out[:total]
    k = int(1.0 * rate)
    out[-k:] *= (np.linspace(1, 0, k) ** 2)[:, None]
    return out


def mission_cmpl():
    # D major fanfare: a pick-up, the tonic, the subdominant and the tonic again, held.
    return stinger([(0.0, 0.35, [62, 66, 69], 3000), (0.35, 0.35, [64, 67, 71], 3000),
                    (0.7, 0.6, [66, 69, 74], 3500), (1.3, 2.4, [62, 66, 69, 74, 78], 4000)], MUSIC_SR, 501, False)


def mission_fail():
    # D minor falling away: a low cluster sinks to a bare, dark tonic.
    return stinger([(0.0, 1.0, [57, 60, 64], 1400), (0.9, 1.0, [53, 57, 60], 1200),
                    (1.8, 2.6, [38, 45, 50, 53], 900)], MUSIC_SR, 601, True)


def main():
    write_wav("sound/weapons/pistol_shoot.wav", pistol_shoot())
    write_wav("sound/weapons/uzi_shoot.wav", uzi_shoot())
    write_wav("sound/weapons/pistol_s_shoot.wav", pistol_s_shoot(), peak=0.6)
    write_wav("sound/weapons/pistol_reload.wav", pistol_reload(), peak=0.6)
    write_wav("sound/weapons/uzi_reload.wav", uzi_reload(), peak=0.6)
    write_wav("sound/step_l.wav", step(81, 90), peak=0.5)
    write_wav("sound/step_r.wav", step(82, 80), peak=0.5)
    write_wav("sound/bodyhit.wav", bodyhit(), peak=0.8)
    write_wav("sound/bullethit_default.wav", bullethit_default(), peak=0.7)
    voices()
    write_ogg("music/fight_1.ogg", fight_loop())
    write_ogg("music/mission_cmpl.ogg", mission_cmpl())
    write_ogg("music/mission_fail.ogg", mission_fail())


if __name__ == "__main__":
    sys.exit(main())
