#!/usr/bin/env python3
"""Packs the release zip from built programs; scripts/release checks the programs first
(scripts/release-check programs) and the zip afterwards.

Usage: release-zip.py WIN32_DIR WIN64_DIR ZIP TEXTS VERSION STAMP

The texts are TEXTS/<name>.in with @VERSION@ replaced by VERSION, written as Shift-JIS with
CR LF line ends. The zip goes to ZIP.tmp, its files in a fixed order, each dated STAMP
(seconds since 1970) and carrying no Unix permissions, so that the same programs and texts
give the same bytes on any machine.
"""

import os
import sys
import time
import zipfile

if len(sys.argv) != 7:
    sys.exit(__doc__)
win32, win64, target, texts, version, stamp = sys.argv[1:]
def user_text(name):
    """The text as a Japanese Windows user reads it: Shift-JIS with CR LF line ends."""
    with open(os.path.join(texts, name + ".in"), encoding="utf-8") as source:
        text = source.read().replace("@VERSION@", version)
    try:
        return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp932")
    except UnicodeEncodeError as error:
        line = text.count("\n", 0, error.start) + 1
        sys.exit(f"release: release/{name}.in:{line}: {text[error.start]!r} has no Shift-JIS form")


entries = []
for folder, prefix in ((win32, ""), (win64, "x64/")):
    for program in ("Stashkit.exe", "Stashoff.exe"):
        with open(os.path.join(folder, program), "rb") as f:
            entries.append((prefix + program, f.read()))
for name in ("readme.txt", "history.txt", "license.txt"):
    entries.append((name, user_text(name)))
for name, data in entries[-3:-1]:
    if version not in data.decode("cp932"):
        sys.exit(f"release: {name} does not name the version {version}")

when = time.gmtime(int(stamp))[:6]
with zipfile.ZipFile(target + ".tmp", "w") as archive:
    for name, data in entries:
        info = zipfile.ZipInfo(name, date_time=when)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.create_system = 0  # MS-DOS: no Unix permissions to differ between machines
        info.external_attr = 0x20  # the archive attribute, as Explorer gives a file
        archive.writestr(info, data, compresslevel=9)
