#!/usr/bin/env python3
"""Packs the release zip from built programs; scripts/release calls it and checks the result.

Usage: release-zip.py WIN32_DIR WIN64_DIR ZIP TEXTS VERSION STAMP

Every Stashkit.exe and Stashoff.exe is first checked to be a GUI program that imports only
system DLLs, carries its version block and manifest and has no link time stamped in. The
texts are TEXTS/<name>.in with @VERSION@ replaced by VERSION, written as Shift-JIS with CR LF
line ends. The zip goes to ZIP.tmp, its files in a fixed order, each dated STAMP (seconds
since 1970) and carrying no Unix permissions, so that the same programs and texts give the
same bytes on any machine.
"""

import os
import subprocess
import sys
import time
import zipfile

if len(sys.argv) != 7:
    sys.exit(__doc__)
win32, win64, target, texts, version, stamp = sys.argv[1:]
allowed_dlls = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
    "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "version.dll",
}


def check_program(path):
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], check=True,
                          capture_output=True, text=True).stdout
    problems = []
    if "(Windows GUI)" not in dump:
        problems.append("not a Windows GUI program")
    dlls = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines()
            if line.strip().startswith("DLL Name:")}
    if dlls - allowed_dlls:
        problems.append("imports " + ", ".join(sorted(dlls - allowed_dlls)))
    # The resource types of the top level: 16 is the version block, 24 the manifest.
    types = {line.split("ID:")[1].split(",")[0].strip() for line in dump.splitlines()
             if line[3:].startswith("   Entry: ID:")}
    for resource, name in (("0x000010", "version block"), ("0x000018", "manifest")):
        if resource not in types:
            problems.append("no " + name)
    if "Time/Date\t\tThu Jan  1 00:00:00 1970" not in dump:
        problems.append("a link time is stamped in")
    if problems:
        sys.exit(f"release: {path}: " + "; ".join(problems))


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
        path = os.path.join(folder, program)
        check_program(path)
        with open(path, "rb") as f:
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
