"""The title tune: a small sequencer that renders a looping piece into PCM.

The score is 16 bars of 4/4 at 120 beats a minute (32 seconds), in eighth-note steps. Notes
that ring past the end of the loop are wrapped onto its start, so the rendered loop is
periodic; a short fade at both ends keeps the join silent even if a decoder leaves a gap.
"""

import math
from array import array

from .sounds import RATE, Noise

TEMPO = 120.0
STEP = 60.0 / TEMPO / 2.0
BARS = 16
STEPS = BARS * 8
LOOP_FADE = 0.02

# One chord a bar: root note and chord tones.
CHORDS = "Am Am F G Am Am F E C G Am Em F G E Am".split()
CHORD_TONES = {"Am": ("A", "C", "E"), "F": ("F", "A", "C"), "G": ("G", "B", "D"), "E": ("E", "G#", "B"),
               "C": ("C", "E", "G"), "Em": ("E", "G", "B")}

# The melody, bar by bar: note and octave, a colon, length in eighths; R is a rest.
MELODY = """
A4:2 C5:1 E5:1 A5:3 G5:1 | E5:2 D5:1 C5:1 D5:2 E5:2 | F5:2 E5:1 D5:1 C5:2 A4:2 | B4:2 D5:2 G5:3 F5:1 |
E5:2 A5:2 G5:1 E5:1 C5:2 | D5:1 E5:1 C5:1 B4:1 A4:4 | C5:2 F5:2 A5:2 G5:1 F5:1 | E5:3 D5:1 B4:2 G#4:2 |
C5:2 E5:2 G5:2 E5:2 | D5:3 B4:1 G4:2 B4:2 | C5:2 E5:1 A5:1 C6:3 B5:1 | B5:2 G5:2 E5:2 G5:1 B5:1 |
A5:3 G5:1 F5:2 C5:2 | D5:2 G5:2 B5:2 D6:2 | E6:3 D6:1 B5:2 G#5:2 | A5:6 R:2
"""

SEMITONES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def frequency(name, octave):
    """Equal temperament, A4 = 440 Hz."""
    return 440.0 * 2.0 ** ((SEMITONES[name] - 9) / 12.0 + (octave - 4))


def parse_note(text):
    """("G#", 4, 2) from "G#4:2"; a rest gives (None, 0, length)."""
    pitch, length = text.split(":")
    if pitch == "R":
        return None, 0, int(length)
    return pitch[:-1], int(pitch[-1]), int(length)


def melody_notes():
    """(start step, frequency, length in steps) of every melody note; checks each bar is 8 steps."""
    notes, step = [], 0
    for bar, text in enumerate(MELODY.replace("\n", " ").split("|")):
        start = step
        for item in text.split():
            name, octave, length = parse_note(item)
            if name is not None:
                notes.append((step, frequency(name, octave), length))
            step += length
        if step - start != 8:
            raise ValueError("melody bar %d lasts %d eighths" % (bar + 1, step - start))
    if step != STEPS:
        raise ValueError("the melody has %d steps, not %d" % (step, STEPS))
    return notes


def wavetable(harmonics, size=2048):
    """One cycle of a waveform with the given harmonic weights, peak 1."""
    table = [sum(a * math.sin(2 * math.pi * (k + 1) * n / size) for k, a in enumerate(harmonics))
             for n in range(size)]
    top = max(abs(v) for v in table)
    return [v / top for v in table]


# Instruments: a soft square lead, a triangle bass and a plucked harmony.
LEAD = wavetable([1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14, 0.0, 0.1])
BASS = wavetable([1.0, 0.0, -1.0 / 9, 0.0, 1.0 / 25, 0.0, -1.0 / 49])
PLUCK = wavetable([1.0, 0.5, 0.25, 0.1])


def voice(table, freq, seconds, attack, decay, release, vibrato=0.0):
    """A note read from a wavetable, with attack, exponential decay towards 60 % and release."""
    count = int(seconds * RATE)
    out, phase, size = array("d", bytes(8 * count)), 0.0, len(table)
    rel = int(release * RATE)
    for n in range(count):
        t = n / RATE
        wobble = 1.0 + vibrato * math.sin(2 * math.pi * 5.0 * t) * min(1.0, t / 0.2)
        phase = (phase + freq * wobble * size / RATE) % size
        level = min(1.0, t / attack) * (0.6 + 0.4 * math.exp(-t / decay)) * min(1.0, (count - n) / rel)
        out[n] = table[int(phase)] * level
    return out


def drum(kind):
    """Kick, snare or hat: short and the same on every hit."""
    gen = Noise({"kick": 81, "snare": 82, "hat": 83}[kind])
    length = {"kick": 0.18, "snare": 0.14, "hat": 0.04}[kind]
    out, last = array("d"), 0.0
    for n in range(int(length * RATE)):
        t = n / RATE
        if kind == "kick":
            out.append(math.sin(2 * math.pi * (45.0 + 90.0 * math.exp(-t / 0.03)) * t) * math.exp(-t / 0.06))
        elif kind == "snare":
            out.append((0.7 * gen.next() + 0.5 * math.sin(2 * math.pi * 190.0 * t)) * math.exp(-t / 0.04))
        else:
            value = gen.next()
            out.append(0.6 * (value - last) * math.exp(-t / 0.01))
            last = value
    return out


class Track:
    """The loop being rendered: notes are added at a step and wrap round the end."""

    def __init__(self):
        self.length = int(round(STEPS * STEP * RATE))
        self.pcm = array("d", bytes(8 * self.length))

    def add(self, step, signal, gain):
        start = int(round(step * STEP * RATE))
        for n, v in enumerate(signal):
            self.pcm[(start + n) % self.length] += gain * v


def render():
    """The whole loop as a list of floats (not yet scaled)."""
    track, cache = Track(), {}

    def note(table, freq, steps, *shape):
        key = (id(table), freq, steps, shape)
        if key not in cache:
            cache[key] = voice(table, freq, steps * STEP, *shape)
        return cache[key]

    for step, freq, length in melody_notes():
        track.add(step, note(LEAD, freq, length, 0.01, 0.25, 0.06, 0.006), 0.30)
    for bar, chord in enumerate(CHORDS):
        root, third, fifth = CHORD_TONES[chord]
        for offset, name, octave, length in ((0, root, 2, 2), (2, root, 2, 1), (3, fifth, 2, 1), (4, root, 3, 2),
                                             (6, fifth, 2, 2)):
            track.add(bar * 8 + offset, note(BASS, frequency(name, octave), length, 0.005, 0.3, 0.03), 0.34)
        for offset, name in ((1, third), (3, fifth), (5, third), (7, fifth)):
            track.add(bar * 8 + offset, note(PLUCK, frequency(name, 4), 1, 0.003, 0.06, 0.04), 0.10)
        for beat in range(4):
            track.add(bar * 8 + 2 * beat, drum("kick" if beat % 2 == 0 else "snare"), 0.30 if beat % 2 == 0 else 0.16)
            track.add(bar * 8 + 2 * beat + 1, drum("hat"), 0.10)
    return faded(list(track.pcm))


def faded(pcm):
    """A short fade-in at the start and fade-out at the end of the loop."""
    count = int(LOOP_FADE * RATE)
    for n in range(count):
        pcm[n] *= n / count
        pcm[-1 - n] *= n / count
    return pcm
