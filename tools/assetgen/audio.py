"""The sounds made with outside tools: the spoken lines (espeak-ng, then sox) and every MP3
(lame). Each such file has a record in tools/audio_sources.json: the SHA-256 of its inputs
(the words, voice and effects, or the PCM made here, and the encoder's arguments) and of the
file that was made from them, so a check without the tools can tell whether a committed file
is the one made from the current sources.
"""

import hashlib
import json
import math
import os
import shutil
import subprocess
import tempfile

from . import music, sounds

# Spoken lines: words, espeak-ng voice, pitch (0-99), speed (words a minute), then sox effects.
VOICES = {
    "jim_saying1.mp3": ("Right. Let's get that crown.", "en-gb", 38, 150, ["pitch", "-150", "bass", "+4"]),
    "jim_saying2.mp3": ("Another day, another castle.", "en-gb", 38, 145, ["pitch", "-150", "bass", "+4"]),
    "jim_saying3.mp3": ("Stay here, horse. I'll be back.", "en-gb", 38, 150, ["pitch", "-150", "bass", "+4"]),
    "jim_saying4.mp3": ("Time for some archery.", "en-gb", 38, 150, ["pitch", "-150", "bass", "+4"]),
    "enemy_hey.mp3": ("Hey!", "en-gb-scotland", 20, 140, ["pitch", "-350", "overdrive", "6"]),
    "enemy_ugh.wav": ("Ugh!", "en-gb-scotland", 15, 150, ["pitch", "-300", "overdrive", "4"]),
    "enemy_hu.wav": ("Hu!", "en-gb-scotland", 25, 160, ["pitch", "-250", "overdrive", "4"]),
    "enemy_oof.wav": ("Oof!", "en-gb-scotland", 18, 140, ["pitch", "-320", "overdrive", "4"]),
}

# Effects after every voice: silence trimmed at both ends, 30 ms fade-out and 10 ms fade-in,
# peak at -3 dBFS.
VOICE_TAIL = ["silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "fade", "t", "0.03",
              "reverse", "fade", "t", "0.01", "norm", "-3"]
LAME_ARGS = ["--quiet", "--cbr", "-b", "96", "-m", "m", "-q", "2", "--noreplaygain"]
MUSIC_LAME_ARGS = ["--quiet", "--cbr", "-b", "128", "-m", "m", "-q", "2", "--noreplaygain"]
TOOLS = ("espeak-ng", "sox", "lame")


def file_names():
    """Every file this step makes."""
    return sorted(set(VOICES) | set(sounds.MP3_SYNTH) | {"menu.mp3"})


def pcm_of(name):
    """PCM WAV bytes of a sound synthesised here, or None for a spoken line."""
    if name == "menu.mp3":
        return sounds.wav_bytes(music.render())
    if name in sounds.MP3_SYNTH:
        return sounds.wav_bytes(sounds.MP3_SYNTH[name]())
    return None


def inputs_hash(name, pcm=None):
    """SHA-256 of everything the file is made from."""
    h = hashlib.sha256()
    if name in VOICES:
        h.update(json.dumps(["voice", VOICES[name], VOICE_TAIL], sort_keys=True).encode("utf-8"))
    else:
        h.update((pcm if pcm is not None else pcm_of(name)))
    if name.endswith(".mp3"):
        h.update(json.dumps(MUSIC_LAME_ARGS if name == "menu.mp3" else LAME_ARGS).encode("utf-8"))
    return h.hexdigest()


def sha256_file(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def tools_missing():
    return [t for t in TOOLS if shutil.which(t) is None]


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_voice(name, target, work):
    words, voice, pitch, speed, effects = VOICES[name]
    raw = os.path.join(work, "raw.wav")
    run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", raw, words])
    out = target if name.endswith(".wav") else os.path.join(work, "voice.wav")
    run(["sox", raw, "-r", "44100", "-b", "16", "-c", "1", out] + effects + VOICE_TAIL)
    if name.endswith(".mp3"):
        run(["lame"] + LAME_ARGS + [out, target])


def make_encoded(name, pcm, target, work):
    source = os.path.join(work, "pcm.wav")
    with open(source, "wb") as f:
        f.write(pcm)
    run(["lame"] + (MUSIC_LAME_ARGS if name == "menu.mp3" else LAME_ARGS) + [source, target])


def build(sounds_dir, record_path, force=False, log=print):
    """Remakes every file whose inputs or output differ from the record (all with force) and
    rewrites the record. Without the tools, nothing is made and stale files are only named.
    Returns the names of the files that are stale and were not remade."""
    record = load_record(record_path)
    missing = tools_missing()
    stale = []
    with tempfile.TemporaryDirectory() as work:
        for name in file_names():
            pcm = pcm_of(name)
            wanted = inputs_hash(name, pcm)
            target = os.path.join(sounds_dir, name)
            entry = record.get(name, {})
            fresh = (entry.get("inputs") == wanted and os.path.exists(target)
                     and entry.get("output") == sha256_file(target))
            if fresh and not force:
                continue
            if missing:
                stale.append(name)
                continue
            make_voice(name, target, work) if pcm is None else make_encoded(name, pcm, target, work)
            record[name] = {"inputs": wanted, "output": sha256_file(target), "peak_dbfs": peak_dbfs(target, work)}
            log("made %s" % name)
    if missing and stale:
        log("not remade (missing %s): %s" % (", ".join(missing), ", ".join(stale)))
    if not missing:
        record["tools"] = tool_versions()
        save_record(record_path, record)
    return stale


def peak_dbfs(path, work):
    """The decoded file's peak level in dBFS (0 is full scale), measured with sox."""
    pcm = path
    if path.endswith(".mp3"):
        pcm = os.path.join(work, "decoded.wav")
        run(["lame", "--quiet", "--decode", path, pcm])
    text = subprocess.run(["sox", pcm, "-n", "stat"], capture_output=True, text=True).stderr
    peak = max(abs(float(line.split(":")[1])) for line in text.splitlines()
               if line.startswith(("Maximum amplitude", "Minimum amplitude")))
    return round(20 * math.log10(peak), 2) if peak > 0 else -200.0


def tool_versions():
    """The versions the files were made with (for the record; not part of any hash)."""
    out = {}
    for tool, flag in (("espeak-ng", "--version"), ("sox", "--version"), ("lame", "--version")):
        text = subprocess.run([tool, flag], capture_output=True, text=True).stdout.strip().splitlines()
        out[tool] = text[0] if text else ""
    return out


def load_record(path):
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save_record(path, record):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(record, indent=2, sort_keys=True) + "\n")
