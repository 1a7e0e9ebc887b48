"""Sound synthesis: every sound effect of the game as 16-bit mono PCM at 44100 Hz, and the
WAV packing. Signals are lists of floats; wav_bytes scales each to PEAK (about -3 dBFS)."""

import io
import math
import struct
import wave

RATE = 44100
PEAK = 0.7
FADE = int(0.005 * RATE)


class Noise:
    """A small linear congruential generator, so that noise is the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def envelope(t, duration, attack, release):
    """1 in the middle, rising over attack seconds and falling over the last release seconds."""
    return max(0.0, min(1.0, t / attack if attack else 1.0, (duration - t) / release if release else 1.0))


def samples(duration, voice):
    return [voice(n / RATE) for n in range(int(duration * RATE))]


def sweep(f0, f1, duration, harmonics=(1.0,), vibrato=0.0):
    """A tone gliding from f0 to f1 Hz; the phase is integrated so the glide has no jumps."""
    out, phase = [], 0.0
    for n in range(int(duration * RATE)):
        t = n / RATE
        f = f0 + (f1 - f0) * t / duration
        phase += 2 * math.pi * f * (1.0 + vibrato * math.sin(2 * math.pi * 6 * t)) / RATE
        out.append(sum(a * math.sin((k + 1) * phase) for k, a in enumerate(harmonics)) * envelope(t, duration, 0.01, 0.08))
    return out


def low_pass(signal, alpha):
    out, y = [], 0.0
    for k, x in enumerate(signal):
        a = alpha(k) if callable(alpha) else alpha
        y += a * (x - y)
        out.append(y)
    return out


def noise_burst(duration, seed, cutoff_start, cutoff_end, attack, release):
    """Noise through a one-pole filter whose cut-off glides (as a share 0..1 per sample)."""
    gen = Noise(seed)
    count = int(duration * RATE)
    raw = [gen.next() * envelope(n / RATE, duration, attack, release) for n in range(count)]
    return low_pass(raw, lambda k: cutoff_start + (cutoff_end - cutoff_start) * k / count)


def voice_grunt(f0, f1, duration, formants, seed, breath=0.1):
    """A short voiced grunt: a buzz of harmonics weighted by formant peaks, plus some breath."""
    gen = Noise(seed)
    out, phase = [], 0.0
    for n in range(int(duration * RATE)):
        t = n / RATE
        f = f0 + (f1 - f0) * t / duration
        phase += 2 * math.pi * f / RATE
        s = 0.0
        for k in range(1, 30):
            weight = sum(math.exp(-((k * f - fm) / 150.0) ** 2) for fm in formants) + 0.05 / k
            s += weight * math.sin(k * phase)
        s += breath * gen.next()
        out.append(s * envelope(t, duration, 0.02, 0.12))
    return out


def pluck(freq, duration, seed):
    """A plucked string (Karplus-Strong) with a dull thump at the start."""
    gen = Noise(seed)
    period = int(RATE / freq)
    ring = [gen.next() for _ in range(period)]
    out = []
    for n in range(int(duration * RATE)):
        k = n % period
        value = 0.5 * (ring[k] + ring[(k + 1) % period]) * 0.996
        ring[k] = value
        thump = math.sin(2 * math.pi * 70 * n / RATE) * math.exp(-n / (0.03 * RATE))
        out.append(value + 0.8 * thump)
    return out


def saw_buzz(f0, f1, duration, wobble, seed):
    """A motor: a sawtooth with a fast wobble in loudness and a rasp of noise."""
    gen = Noise(seed)
    out, phase = [], 0.0
    for n in range(int(duration * RATE)):
        t = n / RATE
        phase = (phase + (f0 + (f1 - f0) * t / duration) / RATE) % 1.0
        level = 0.7 + 0.3 * math.sin(2 * math.pi * wobble * t)
        out.append(((2 * phase - 1) * 0.8 + 0.25 * gen.next()) * level * envelope(t, duration, 0.02, 0.06))
    return low_pass(out, 0.35)


def notes(pitches, length, last_length):
    out = []
    for k, f in enumerate(pitches):
        d = last_length if k == len(pitches) - 1 else length
        out += samples(d, lambda t, f=f, d=d: (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
                       * envelope(t, d, 0.005, d * 0.7))
    return out


def mixed(*signals):
    length = max(len(s) for s in signals)
    return [sum(s[n] for s in signals if n < len(s)) for n in range(length)]


def click():
    """A dry tick: a 2.2 kHz blip with some noise, decaying within a few milliseconds."""
    gen = Noise(5)
    return [(0.6 * math.sin(2 * math.pi * 2200 * n / RATE) + 0.4 * gen.next()) * math.exp(-n / (0.006 * RATE))
            for n in range(int(0.04 * RATE))]


def arrow_fly():
    hiss = noise_burst(0.35, 13, 0.6, 0.3, 0.1, 0.2)
    whistle = sweep(1800.0, 1500.0, 0.35)
    return mixed(hiss, [0.15 * v for v in whistle])


WAV_SOUNDS = {
    "win.wav": lambda: fanfare(),
    "charge1.wav": lambda: sweep(300.0, 480.0, 0.35, (1.0, 0.3), 0.01),
    "charge2.wav": lambda: sweep(450.0, 700.0, 0.35, (1.0, 0.3), 0.015),
    "charge3.wav": lambda: sweep(650.0, 1000.0, 0.4, (1.0, 0.35, 0.1), 0.02),
    "bow_release.wav": lambda: pluck(110.0, 0.5, 31),
    "click.wav": click,
    "woosh.wav": lambda: noise_burst(0.45, 41, 0.05, 0.4, 0.2, 0.2),
    "arrow_fly.wav": arrow_fly,
    "chainSaw.wav": lambda: saw_buzz(90.0, 95.0, 0.4, 25.0, 51),
    "chainSaw2.wav": lambda: saw_buzz(110.0, 150.0, 0.4, 31.0, 52),
}


def wav_bytes(signal):
    """Fades both ends of the signal, scales it to the peak and packs it as a WAV file."""
    count = len(signal)
    faded = [v * min(1.0, n / FADE, (count - 1 - n) / FADE) for n, v in enumerate(signal)]
    top = max(abs(v) for v in faded) or 1.0
    pcm = bytearray()
    for v in faded:
        pcm += struct.pack("<h", int(round(v / top * PEAK * 32767)))
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(pcm))
    return buffer.getvalue()




def fanfare():
    """The win: a rising major arpeggio and a held chord on top, brassy (odd harmonics)."""
    out = []
    for k, f in enumerate((392.0, 523.25, 659.25)):
        out += tone(f, 0.12, (1.0, 0.0, 0.45, 0.0, 0.2), 0.004, 0.05)
    chord = mixed(*(tone(f, 0.7, (1.0, 0.0, 0.4, 0.0, 0.15), 0.01, 0.45, vibrato=0.004)
                    for f in (523.25, 659.25, 783.99, 1046.5)))
    return out + chord


def tone(freq, duration, harmonics, attack, release, vibrato=0.0):
    """A steady note with the given harmonic weights and a linear attack and release."""
    out, phase = [], 0.0
    for n in range(int(duration * RATE)):
        t = n / RATE
        phase += 2 * math.pi * freq * (1.0 + vibrato * math.sin(2 * math.pi * 5.5 * t)) / RATE
        value = sum(a * math.sin((k + 1) * phase) for k, a in enumerate(harmonics) if a)
        out.append(value * envelope(t, duration, attack, release))
    return out


def decaying(partials, duration, attack=0.002):
    """A struck sound: partials (frequency Hz, weight, decay seconds) summed."""
    out = []
    for n in range(int(duration * RATE)):
        t = n / RATE
        rise = min(1.0, t / attack)
        out.append(rise * sum(w * math.exp(-t / d) * math.sin(2 * math.pi * f * t) for f, w, d in partials))
    return out


def flesh_hit():
    """A wet thud: a falling low sine under a short burst of dull noise."""
    thud = [math.sin(2 * math.pi * (95.0 - 40.0 * n / RATE / 0.2) * n / RATE) * math.exp(-n / (0.06 * RATE))
            for n in range(int(0.22 * RATE))]
    splat = noise_burst(0.16, 61, 0.35, 0.05, 0.002, 0.12)
    return mixed(thud, [0.9 * v for v in splat])


def arrow_hit():
    """An arrow striking wood: a sharp click, a woody knock and the shaft's short buzz."""
    knock = decaying([(180.0, 1.0, 0.05), (410.0, 0.5, 0.03), (95.0, 0.4, 0.12)], 0.35)
    buzz = [0.25 * math.sin(2 * math.pi * 70 * n / RATE) * math.sin(2 * math.pi * 900 * n / RATE)
            * math.exp(-n / (0.09 * RATE)) for n in range(int(0.35 * RATE))]
    snap = noise_burst(0.03, 62, 0.9, 0.5, 0.0005, 0.02)
    return mixed(knock, buzz, snap)


def crown_get():
    """A sparkle: bell-like notes running up two octaves, the last one ringing."""
    out = []
    for k, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        d = 0.09 if k < 3 else 0.9
        note = decaying([(f, 1.0, 0.25), (2.0 * f, 0.3, 0.1), (3.01 * f, 0.12, 0.05)], d)
        out += [v * envelope(n / RATE, d, 0.001, 0.02) for n, v in enumerate(note)]
    return out


def bell():
    """A tolling church bell: inharmonic partials of a low strike that die away slowly."""
    f = 196.0
    partials = [(0.5 * f, 0.6, 2.2), (f, 1.0, 1.6), (1.19 * f, 0.5, 1.1), (1.5 * f, 0.35, 0.9),
                (2.0 * f, 0.4, 0.7), (2.52 * f, 0.2, 0.5), (3.01 * f, 0.12, 0.35)]
    return decaying(partials, 3.0, attack=0.003)


def bridge():
    """A drawbridge coming down: a chain running out, click by click, over a wooden groan."""
    gen = Noise(71)
    duration = 2.2
    out = []
    for n in range(int(duration * RATE)):
        t = n / RATE
        rate = 14.0 - 4.0 * t / duration
        click_t = (t * rate) % 1.0 / rate
        metal = math.exp(-click_t / 0.006) * (math.sin(2 * math.pi * 2300 * click_t) + 0.5 * gen.next())
        groan = 0.35 * math.sin(2 * math.pi * (70 + 8 * math.sin(2 * math.pi * 0.7 * t)) * t)
        out.append((0.6 * metal + groan) * envelope(t, duration, 0.05, 0.4))
    return out


# Sounds encoded as MP3 (their PCM is made here, the encoding by lame).
MP3_SYNTH = {"flesh_hit.mp3": flesh_hit, "crown_get.mp3": crown_get, "arrow_hit.mp3": arrow_hit,
             "bell.mp3": bell, "bridge.mp3": bridge}
