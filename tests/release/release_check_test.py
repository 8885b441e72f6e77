#!/usr/bin/env python3
"""The refusals of scripts/release-check, one small fixture each, and a fixture of what the
rules must let through (lists, tables, list marks, English licence text, captions the
programs have).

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

# The resource scripts of two programs, whose captions a readme may name.
RESOURCES = [os.path.join(HERE, "resources", name) for name in ("main.rc", "second.rc")]

# Each text fixture with what the check says of it against the captions of RESOURCES.
CAPTION_CASES = [
    ("captions.txt", []),
    ("made-up-menu.txt", ["2: names 一覧の保存(S), which is no caption of the programs"]),
    ("wrong-key.txt", ["1: names 一覧の再取得(G), which is no caption of the programs"]),
    ("longer-caption.txt", [
        "1: names Quil から呼出し(5), which is no caption of the programs",
        "2: names ファイル一覧の再取得(R), which is no caption of the programs",
    ]),
    ("made-up-button.txt", ["1: names the button ［すべて書き戻す］, which the programs do not have"]),
]

# Each zip: its license.txt fixture (None: left out), its link map and what the check says.
ZIP_CASES = [
    ("complete", "complete.txt", "Stashkit.map", []),
    ("a readme naming a made-up menu item", "complete.txt", "Stashkit.map", [
        "{zip}/readme.txt:2: names 一覧の保存(S), which is no caption of the programs",
    ]),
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
    ("x86-system-aware.exe", [
        "has a manifest whose dpiAwareness does not start with PerMonitorV2",
        "has a manifest whose dpiAware is not true/pm, which Windows 7 and 8 read as aware of"
        " the system's DPI",
        "has a manifest that does not name Windows 8 as supported",
        "has a manifest that does not name Windows 8.1 as supported",
        "has a manifest that does not name Windows 10 as supported",
    ]),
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

    def test_captions(self):
        for name, said in CAPTION_CASES:
            with self.subTest(name):
                path = os.path.join(HERE, "texts", name)
                status, lines = run_check("texts", "--rc", RESOURCES[0], "--rc", RESOURCES[1],
                                          path)
                self.assertEqual(lines, [f"{path}:{line}" for line in said])
                self.assertEqual(status, 1 if said else 0)

    def test_captions_of_every_script_count(self):
        path = os.path.join(HERE, "texts", "captions.txt")
        status, lines = run_check("texts", "--rc", RESOURCES[0], path)
        self.assertEqual(lines, [f"{path}:6: names the button ［中止］, which the programs do not"
                                 " have"])
        self.assertEqual(status, 1)

    def make_zip(self, folder, licence, readme="good.txt"):
        zip_path = os.path.join(folder, "Stashkit.zip")
        with zipfile.ZipFile(zip_path, "w") as archive:
            archive.write(os.path.join(HERE, "texts", readme), "readme.txt")
            # The history may name what earlier versions called their menus.
            archive.write(os.path.join(HERE, "texts", "made-up-menu.txt"), "history.txt")
            if licence:
                archive.write(os.path.join(HERE, "license", licence), "license.txt")
        return zip_path

    def test_zips(self):
        for case, licence, map_name, said in ZIP_CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                readme = "made-up-menu.txt" if "made-up" in case else "good.txt"
                zip_path = self.make_zip(folder, licence, readme)
                map_path = os.path.join(HERE, "maps", map_name)
                status, lines = run_check("zip", zip_path, "--rc", RESOURCES[0], "--rc",
                                          RESOURCES[1], map_path)
                self.assertEqual(lines, [line.format(zip=zip_path, map=map_path) for line in said])
                self.assertEqual(status, 1 if said else 0)

    def test_programs(self):
        for name, said in PROGRAM_CASES:
            with self.subTest(name):
                path = os.path.join(HERE, "programs", name)
                status, lines = run_check("programs", path)
                self.assertEqual(lines, [f"{path}: {text}" for text in said])
                self.assertEqual(status, 1 if said else 0)

    def test_a_menu_gives_each_access_key_to_one_item(self):
        rc = os.path.join(HERE, "resources", "clashing-keys.rc")
        good = os.path.join(HERE, "texts", "good.txt")
        others = [argument for path in RESOURCES for argument in ("--rc", path)]
        status, lines = run_check("texts", "--rc", rc, *others, good)
        self.assertEqual(lines, [
            f"{rc}:16: 書き戻しを元に戻す(&u) takes the access key U of チェックを外す(&U) in the"
            " same menu",
            f"{rc}:17: 結果の報告(&U) takes the access key U of チェックを外す(&U) in the same menu",
            f"{rc}:26: 設定(&E) takes the access key E of 編集(&E) in the same menu",
        ])
        self.assertEqual(status, 1)

    def test_a_zip_needs_the_resource_scripts(self):
        with tempfile.TemporaryDirectory() as folder:
            zip_path = self.make_zip(folder, "complete.txt")
            map_path = os.path.join(HERE, "maps", "Stashkit.map")
            status, lines = run_check("zip", zip_path, map_path)
            self.assertEqual(lines, [f"{zip_path}: needs the resource scripts of its programs to"
                                     " be checked"])
            self.assertEqual(status, 1)


if __name__ == "__main__":
    unittest.main()
