#!/usr/bin/env python3
"""The refusals of scripts/release-check, one small fixture each, and a fixture of what the
rules must let through (lists, tables, list marks, English licence text).

The texts are stored as the user gets them (Shift-JIS, CR LF); .gitattributes keeps git from
touching their bytes. The programs are the smallest GUI programs with a version block and a
manifest; programs/make-programs remakes them.

Run: python3 tests/release/release_check_test.py
"""

import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "release-check")

# Each text fixture with what the check says of it.
TEXT_CASES = [
    ("good.txt", []),
    ("wide.txt", ["1: is 71 columns wide, more than 70"]),
    ("small-kana-start.txt", ["2: starts with ょ"]),
    ("open-bracket-end.txt", ["1: ends with 「"]),
    ("list-mark.txt", ["2: starts with ・, which reads as a list mark"]),
    ("split-katakana.txt", ["2: splits the katakana run ファイル"]),
    ("split-latin.txt", ["2: splits the Latin run Stashkit"]),
    ("not-sjis.txt", ["2: is no Shift-JIS at byte 11"]),
    ("bare-lf.txt", ["1: has a line end other than CR LF"]),
]

# Each zip: its license.txt fixture (None: left out), its link map and what the check says.
ZIP_CASES = [
    ("complete", "complete.txt", "Stashkit.map", []),
    ("no licence", None, "Stashkit.map", ["{zip}/license.txt: is not in the zip"]),
    ("a notice missing", "without-winpthreads.txt", "Stashkit.map", [
        "{zip}/license.txt: lacks the winpthreads licence (MIT), owed for winpthreads"
        " (libpthread.a in Stashkit.map)",
        "{zip}/license.txt: lacks the pthread.h notice (Lockless), owed for winpthreads"
        " (libpthread.a in Stashkit.map)",
    ]),
    ("an unknown runtime part", "complete.txt", "unknown-runtime.map", [
        "{map}: links /usr/lib/gcc/i686-w64-mingw32/12-posix/libquadmath.a, whose notice is"
        " not known",
    ]),
]

# Each program fixture with what the check says of it.
PROGRAM_CASES = [
    ("x86.exe", []),
    ("amd64.exe", []),
    ("amd64-says-x86.exe", ["has a manifest that names the architecture x86, but is an amd64"
                            " program"]),
]


def run_check(*arguments):
    result = subprocess.run([sys.executable, CHECK, *arguments], capture_output=True,
                            text=True, encoding="utf-8")
    return result.returncode, result.stdout.splitlines()


class ReleaseCheckTest(unittest.TestCase):
    def test_texts(self):
        for name, said in TEXT_CASES:
            with self.subTest(name):
                path = os.path.join(HERE, "texts", name)
                status, lines = run_check("texts", path)
                self.assertEqual(lines, [f"{path}:{line}" for line in said])
                self.assertEqual(status, 1 if said else 0)

    def test_zips(self):
        good = os.path.join(HERE, "texts", "good.txt")
        for case, licence, map_name, said in ZIP_CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                zip_path = os.path.join(folder, "Stashkit.zip")
                map_path = os.path.join(HERE, "maps", map_name)
                with zipfile.ZipFile(zip_path, "w") as archive:
                    archive.write(good, "readme.txt")
                    archive.write(good, "history.txt")
                    if licence:
                        archive.write(os.path.join(HERE, "license", licence), "license.txt")
                status, lines = run_check("zip", zip_path, map_path)
                self.assertEqual(lines, [line.format(zip=zip_path, map=map_path) for line in said])
                self.assertEqual(status, 1 if said else 0)

    def test_programs(self):
        for name, said in PROGRAM_CASES:
            with self.subTest(name):
                path = os.path.join(HERE, "programs", name)
                status, lines = run_check("programs", path)
                self.assertEqual(lines, [f"{path}: {text}" for text in said])
                self.assertEqual(status, 1 if said else 0)


if __name__ == "__main__":
    unittest.main()
