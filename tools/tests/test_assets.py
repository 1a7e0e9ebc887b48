"""The committed assets are what the generator makes: the files made in pure Python byte for
byte, the spoken lines and MP3s through their source records."""

import hashlib
import os
import struct
import sys
import tempfile
import unittest
import wave

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ROOT = os.path.normpath(os.path.join(TOOLS, ".."))
sys.path.insert(0, TOOLS)

import make_assets  # noqa: E402
from assetgen import audio  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class GeneratedFilesMatchTheCommittedOnes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        make_assets.write_pure(cls.work.name)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_every_pure_file_is_byte_for_byte_the_committed_one(self):
        made = 0
        for folder, files in make_assets.pure_files().items():
            for name in files:
                with self.subTest(file=folder + "/" + name):
                    committed = os.path.join(ASSETS, folder, name)
                    self.assertTrue(os.path.exists(committed), "not committed")
                    self.assertEqual(sha256(os.path.join(self.work.name, folder, name)), sha256(committed),
                                     "differs from the generator's output: run tools/make_assets.sh")
                    made += 1
        self.assertGreater(made, 0)

    def test_every_committed_file_comes_from_the_generator(self):
        pure = {folder + "/" + name for folder, files in make_assets.pure_files().items() for name in files}
        recorded = {"sounds/" + name for name in audio.file_names()}
        self.assertFalse(pure & recorded, "a file is made twice")
        on_disk = {os.path.relpath(os.path.join(d, n), ASSETS).replace(os.sep, "/")
                   for d, _, names in os.walk(ASSETS) for n in names}
        self.assertEqual(on_disk, pure | recorded)


class AudioRecordsMatchTheirSources(unittest.TestCase):
    def setUp(self):
        self.record = audio.load_record(os.path.join(TOOLS, "audio_sources.json"))

    def test_each_file_was_made_from_its_current_inputs(self):
        for name in audio.file_names():
            with self.subTest(file=name):
                entry = self.record.get(name)
                self.assertIsNotNone(entry, "no record: run tools/make_assets.sh")
                self.assertEqual(entry["inputs"], audio.inputs_hash(name),
                                 "the sources changed since the file was made: run tools/make_assets.sh")
                self.assertEqual(entry["output"], sha256(os.path.join(ASSETS, "sounds", name)),
                                 "the committed file is not the one recorded")

    def test_no_recorded_sound_clips(self):
        for name in audio.file_names():
            with self.subTest(file=name):
                self.assertLess(self.record[name]["peak_dbfs"], -1.0)

    def test_the_input_hash_follows_each_kind_of_input(self):
        words = audio.VOICES["enemy_hey.mp3"]
        base = audio.inputs_hash("enemy_hey.mp3")
        try:
            audio.VOICES["enemy_hey.mp3"] = ("Hoy!",) + words[1:]
            self.assertNotEqual(audio.inputs_hash("enemy_hey.mp3"), base)
        finally:
            audio.VOICES["enemy_hey.mp3"] = words
        pcm = audio.pcm_of("bell.mp3")
        self.assertNotEqual(audio.inputs_hash("bell.mp3", pcm[:-2] + b"\x01\x00"), audio.inputs_hash("bell.mp3", pcm))


def samples(path):
    with wave.open(path) as w:
        return w.getframerate(), w.getnchannels(), struct.unpack("<%dh" % w.getnframes(), w.readframes(w.getnframes()))


class WavSounds(unittest.TestCase):
    def test_every_wav_is_mono_44100_short_unclipped_and_fades_at_both_ends(self):
        limit = int(32767 * 10 ** (-1.0 / 20))
        for name in sorted(n for n in os.listdir(os.path.join(ASSETS, "sounds")) if n.endswith(".wav")):
            with self.subTest(file=name):
                rate, channels, pcm = samples(os.path.join(ASSETS, "sounds", name))
                self.assertEqual((rate, channels), (44100, 1))
                self.assertLess(len(pcm), 2 * rate)
                self.assertLess(max(abs(v) for v in pcm), limit, "peak at or above -1 dBFS")
                self.assertGreater(max(abs(v) for v in pcm), limit // 4, "too quiet to hear")
                self.assertLess(max(abs(v) for v in pcm[:2] + pcm[-2:]), 328, "starts or ends with a click")


if __name__ == "__main__":
    unittest.main()
