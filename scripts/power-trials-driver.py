#!/usr/bin/env python3
"""The power trials' driver; scripts/power-trials builds the programs and calls it.

Usage: power-trials-driver.py FORGETTING_FS PROGRAMS WORK TRIALS BOARDS

FORGETTING_FS is the file system's program, PROGRAMS the build folder holding Stashkit.exe and
stashkit_power_session.exe, WORK a folder of its own (WORK/disk is the disk, WORK/mnt where it
is mounted). Lays a sample Quillby folder and a Stashkit folder on the disk, fills the store
with three generations by seed runs, then runs TRIALS trials: half start "Stashkit.exe
/fromquil", the other half do the same and then restore every board from 002 in a second
session. Each trial's power goes before one change of the disk: in some backup trials before
each rename and folder change a seed run's journal names, in the others at changes spread
from early in the run to past its end. Every unflushed byte is lost then (see
tests/power/forgetting_fs_main.cpp). After a reboot (a new mount) Stashkit is started and
closed once more, the power goes again, and the disk is checked. Exits 1 when a check finds
anything, and 0 with "skipped: ..." where FUSE cannot mount.
"""

import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from forgetting_mount import ForgettingMount, MountError, fuse_usable
from thread_lists import thread_list

if len(sys.argv) != 6:
    sys.exit(__doc__)
FS, PROGRAMS, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
TRIALS, BOARDS = int(sys.argv[4]), int(sys.argv[5])
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

DISK, MNT = os.path.join(WORK, "disk"), os.path.join(WORK, "mnt")
QUILLBY, PROGRAM = os.path.join(DISK, "quillby"), os.path.join(DISK, "program")
LOG, STORE = os.path.join(QUILLBY, "log"), os.path.join(PROGRAM, "backup")
GENERATIONS = ("001", "002", "003")
RESTORE_FROM = 2
LIST_KB = 16
CHANGED_EVERY = 3  # each trial rewrites every third list, as after a day of reading
SESSION_WAIT = 90.0  # seconds; a session that takes longer hangs

# What may stand in Stashkit's folder and its store after a restart; anything else was left
# behind. A later file or folder of the program is added here, and its own check to CHECKS.
PROGRAM_FOLDER_NAMES = {"Stashkit.exe", "Stashkit.ini", "backup", "ErrorLog.txt"}
with open(os.path.join(ROOT, "platform", "file_system.hpp"), encoding="utf-8") as header:
    TEMP_SUFFIX = re.search(r'kReplaceTempSuffix = "([^"]+)"', header.read()).group(1)


def sha(data):
    return hashlib.sha1(data).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def winpath(path):
    return "Z:" + path.replace("/", "\\")


def on_mount(path):
    """The same place as the mounted programs see it."""
    return os.path.join(MNT, os.path.relpath(path, DISK))


# ---- the boards and what they held -------------------------------------------------------

def find_lists():
    found = sorted(os.path.join(d, "subject.txt") for d, _, f in os.walk(LOG) if "subject.txt" in f)
    # A board's copy in a generation is named after its folders below the server.
    return [(path, "_".join(os.path.relpath(os.path.dirname(path), LOG).split(os.sep)[1:]) + ".txt")
            for path in found]


LISTS = []  # (path on the disk, backup file name), filled once the sample is laid out
VERSIONS = {}  # backup file name -> the hashes of every list the board has held


def write_list(path, name, tag):
    data = thread_list(LIST_KB, f"{tag} {name}: ")
    with open(path, "wb") as f:
        f.write(data)
    VERSIONS.setdefault(name, set()).add(sha(data))


def write_lists(tag, trial=None):
    """Rewrites the lists a trial changes (all of them for a seed), and any list a cut damaged,
    as Quillby would fetch it again: Quillby's own files are not under trial."""
    for i, (path, name) in enumerate(LISTS):
        data = read(path)
        damaged = not data or b"\0" in data
        if trial is None or i % CHANGED_EVERY == trial % CHANGED_EVERY or damaged:
            write_list(path, name, tag)


# ---- Stashkit sessions, and the power ----------------------------------------------------

MOUNT = ForgettingMount(FS, DISK, MNT, os.path.join(WORK, "control"))
WINEPREFIX = os.environ["WINEPREFIX"]
OUR_PROGRAMS = ("stashkit.exe", "stashkit_power_session.exe")


def wine_processes():
    """The processes of this Wine prefix that run one of our programs."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                words = f.read().split(b"\0")
            with open(f"/proc/{pid}/environ", "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        ours = any(re.split(rb"[\\/]", w)[-1].lower().decode("latin-1") in OUR_PROGRAMS
                   for w in words if w)
        if ours and f"WINEPREFIX={WINEPREFIX}".encode() in environment:
            found.append(int(pid))
    return found


def mount_holders():
    """Processes that hold a file, folder or current folder on the mount."""
    holders = set()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            links = [os.readlink(f"/proc/{pid}/cwd")]
            links += [os.readlink(f"/proc/{pid}/fd/{fd}") for fd in os.listdir(f"/proc/{pid}/fd")]
        except OSError:
            continue
        if any(link == MNT or link.startswith(MNT + "/") for link in links):
            holders.add(int(pid))
    return holders


def wait_for(condition, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.01)
    return condition()


def end_sessions(process):
    """Kills our programs and waits until nothing holds the mount, so that no file a dead
    program held is closed (or deleted on close by the Wine server) after the next mount."""
    if process is not None and process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
    for pid in wine_processes():
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if process is not None:
        process.wait()
    if not wait_for(lambda: not wine_processes() and not mount_holders()):
        print(f"  (still holding the mount: {sorted(mount_holders())})")


def session(command, cwd):
    """Runs one Wine program until it ends or the power goes. Returns ("ended", its output),
    ("cut", output so far) or ("hung", output so far)."""
    out_path = os.path.join(WORK, "session.out")
    with open(out_path, "wb") as out:
        process = subprocess.Popen(["wine"] + command, cwd=cwd, stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + SESSION_WAIT
    outcome = "hung"
    while time.monotonic() < deadline:
        if not MOUNT.powered():
            outcome = "cut"
            break
        if process.poll() is not None:
            outcome = "ended"
            break
        time.sleep(0.01)
    if outcome != "ended":
        end_sessions(process)
    with open(out_path, "rb") as f:
        said = f.read().decode("utf-8", "replace")
    return outcome, said


def power_session(*words):
    exe = os.path.join(PROGRAMS, "stashkit_power_session.exe")
    return session([exe, words[0], winpath(on_mount(PROGRAM))] + list(words[1:]), WORK)


def boxes(said):
    return [line[5:] for line in said.splitlines() if line.startswith("box: ")]


def power_off():
    """The power goes (if it has not) and every program on the disk dies with it."""
    if MOUNT.powered():
        MOUNT.cut()
    end_sessions(None)
    MOUNT.unmount()


def shut_down():
    """A clean shutdown: the cache is written out, as a system does when it is shut down."""
    end_sessions(None)
    MOUNT.unmount()


# ---- what the disk holds -----------------------------------------------------------------

def generation(folder):
    """A generation folder as {file name: hash}, or None when it is not there."""
    if not os.path.isdir(folder):
        return None
    return {name: sha(read(os.path.join(folder, name))) if os.path.isfile(os.path.join(folder, name))
            else "(folder)" for name in os.listdir(folder)}


def snapshot():
    return {
        "generations": [generation(os.path.join(STORE, g)) for g in GENERATIONS],
        "lists": {name: read(path) for path, name in LISTS},
        "infos": {name: read(os.path.join(os.path.dirname(path), "subject.inf"))
                  for path, name in LISTS},
        "quillby names": sorted(os.path.relpath(os.path.join(d, n), QUILLBY)
                                for d, ds, fs in os.walk(QUILLBY) for n in ds + fs),
    }


def one_year_earlier(value):
    """"yyyy/MM/dd HH:mm:ss" a year earlier; 29 February becomes the 28th."""
    date, rest = value.split(" ", 1)
    year, month, day = date.split("/")
    if month == "02" and day == "29":
        day = "28"
    return f"{int(year) - 1:04d}/{month}/{day} {rest}"


def backdated(info):
    """The info file as a restore leaves it: its DateTime a year earlier, every line ended by
    CR LF."""
    lines = info.decode("cp932").replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = []
    for line in lines:
        key, _, value = line.partition("=")
        out.append(f"DateTime={one_year_earlier(value)}" if key.lower() == "datetime" else line)
    return "".join(line + "\r\n" for line in out).encode("cp932")


# ---- the checks --------------------------------------------------------------------------
# Each takes the trial (what it started from, what it expected, what the disk holds after the
# restart) and returns what it found wrong, one text each.

def lost_generations(t):
    """The store after the restart is the one the trial started from, or the new generation
    followed by the two newest of it: anything else lost a generation beyond the oldest."""
    g1, g2, g3 = t["before"]["generations"]
    after = t["after"]["generations"]
    outcomes = ([g1, g2, g3], [t["new"], g1, g2])
    if after in outcomes:
        return []
    lost = min(sum(1 for a, b in zip(after, outcome) if a != b) for outcome in outcomes)
    shown = ", ".join("missing" if g is None else "new" if g == t["new"] else
                      f"was {GENERATIONS[[g1, g2, g3].index(g)]}" if g in (g1, g2, g3) else "other"
                      for g in after)
    return [f"store {shown}"] * lost


def garbage_files(t):
    """Every file in 001 to 003 holds a list its board has held. A damaged file moves on with
    its generation: only those in a generation the trial made count."""
    found = []
    for g, files in zip(GENERATIONS, t["after"]["generations"]):
        if files is None or files in t["before"]["generations"]:
            continue
        for name, digest in files.items():
            if digest not in VERSIONS.get(name, ()):
                data = read(os.path.join(STORE, g, name)) if digest != "(folder)" else b""
                kind = "zeros" if data and not data.strip(b"\0") else "garbage"
                found.append(f"{g}/{name}: {kind}")
    return found


def torn_lists(t):
    """Each list is what it was before the restore or the backup's copy, and its info file
    as it was or backdated, the one only after the other; a backup alone changes neither."""
    found = []
    source = t.get("source") or {}
    for path, name in LISTS:
        before, after = t["before"]["lists"][name], t["after"]["lists"][name]
        restored = name in source and sha(after) == source[name] != sha(before)
        if sha(after) != sha(before) and not restored:
            found.append(f"{name}: list neither as before nor the backup's")
        info_before, info_after = t["before"]["infos"][name], t["after"]["infos"][name]
        if info_after != info_before and (name not in source or info_after != backdated(info_before)):
            found.append(f"{name}: info file torn")
        elif info_after != info_before and sha(after) == sha(before) != source[name]:
            found.append(f"{name}: info file backdated over the old list")
    return found


def info_not_yet_backdated(t):
    """Restored lists whose info file still holds the old date: the cut came between the
    two. Shown, not counted against the run: the list itself is whole, and Quillby only
    reads it from its cache until the restore is made again."""
    source = t.get("source") or {}
    return [name for _, name in LISTS
            if name in source and t["after"]["infos"][name] == t["before"]["infos"][name]
            and sha(t["after"]["lists"][name]) == source[name] != sha(t["before"]["lists"][name])]


def settings_not_whole(t):
    path = os.path.join(PROGRAM, "Stashkit.ini")
    data = read(path) if os.path.isfile(path) else b""
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError:
        text = ""
    whole = (text.endswith("\r\n") and "\0" not in text and "[Exe]" in text
             and f"LogDir={winpath(on_mount(LOG))}" in text)
    return [] if whole else [f"Stashkit.ini: {data[:60]!r}"]


def leftovers(t):
    found = [n for n in os.listdir(PROGRAM) if n not in PROGRAM_FOLDER_NAMES]
    if os.path.isdir(STORE):
        for entry in os.listdir(STORE):
            folder = os.path.join(STORE, entry)
            # The last restore's undo is the store's own; its journal vouches for it.
            if entry == "undo" and os.path.isdir(folder):
                continue
            if entry not in GENERATIONS or not os.path.isdir(folder):
                found.append(f"backup/{entry}")
                continue
            found += [f"backup/{entry}/{n}" for n in os.listdir(folder)
                      if not n.endswith(".txt") or not os.path.isfile(os.path.join(folder, n))]
    for d, _, files in os.walk(PROGRAM):
        found += [os.path.relpath(os.path.join(d, f), DISK) for f in files if f.endswith(TEMP_SUFFIX)]
    # The temporary files of an interrupted restore are counted on their own.
    before, now = (set(n for n in t[k]["quillby names"] if not n.endswith(TEMP_SUFFIX))
                   for k in ("before", "after"))
    found += [f"quillby/{n}" for n in sorted(now - before)]
    found += [f"quillby/{n} gone" for n in sorted(before - now)]
    return found


def restore_temporaries(t):
    """Temporary files this trial's restore left beside Quillby's lists after the restart: a
    cut between a copy (or an info file's new text) and its rename leaves one, and the
    restore's journal has the next start remove it."""
    before, now = (set(n for n in t[k]["quillby names"] if n.endswith(TEMP_SUFFIX))
                   for k in ("before", "after"))
    return [f"quillby/{n}" for n in sorted(now - before)]


def messages(t):
    """A run that was not cut, and the restart, went through without a message box."""
    return [f"run: {text}" for text in t["run boxes"]] + \
        [f"restart: {text}" for text in t["restart boxes"]]


CHECKS = [
    ("generations lost beyond the oldest", lost_generations),
    ("garbage files in 001-003", garbage_files),
    ("torn lists", torn_lists),
    ("settings file not whole", settings_not_whole),
    ("files left beside the lists", leftovers),
    ("temporary files of the restore left beside the lists", restore_temporaries),
    ("message boxes", messages),
]
# Shown in each trial's line after the counts, and summed, but no failure.
NOTES = [
    ("restored lists whose info file was not yet backdated", info_not_yet_backdated),
]


# ---- the runs ----------------------------------------------------------------------------

def lay_out():
    # A run that was stopped may have left its mount behind.
    if os.path.lexists(MNT):
        subprocess.run(["fusermount3", "-u", "-z", MNT], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(DISK)
    subprocess.run([os.path.join(ROOT, "scripts", "make-sample-quillby"), "--all-read", QUILLBY,
                    str(BOARDS)], check=True, stdout=subprocess.DEVNULL)
    # Report=1: no report after a backup or restore that went through; Delay=1, the shortest.
    subprocess.run(["bash", "-c", 'source "$1/scripts/lib"; stashkit_program_folder "$2" "$3" "$4" 1 1',
                    "-", ROOT, os.path.join(PROGRAMS, "Stashkit.exe"), PROGRAM, on_mount(QUILLBY)],
                   check=True)
    LISTS.extend(find_lists())
    for path, name in LISTS:
        VERSIONS.setdefault(name, set()).add(sha(read(path)))


def store_whole():
    """Three generations whose every file holds a list its board has held."""
    return all(files is not None and all(d in VERSIONS.get(n, ()) for n, d in files.items())
               for files in (generation(os.path.join(STORE, g)) for g in GENERATIONS))


def seed(tag, restore=False, trial=None, journal=None):
    """A run without a cut, ended by a clean shutdown; its count of changes and flushes."""
    write_lists(tag, trial)
    MOUNT.mount()
    MOUNT.arm(0)
    MOUNT.journal(journal)
    outcome, said = power_session("fromquil")
    if outcome == "ended" and restore:
        outcome, said = power_session("restore", str(RESTORE_FROM))
    changes, flushes = MOUNT.changes(), MOUNT.flushes()
    shut_down()
    if outcome != "ended" or boxes(said):
        sys.exit(f"the seed run {tag} did not go through: {outcome} {said.strip()}")
    return changes, flushes


def folder_changes(journal):
    """The changes of a run's journal that make, remove or rename a name (the store's rotation
    and the settings file's replacement among them), in order."""
    with open(journal, encoding="utf-8", errors="surrogateescape") as f:
        lines = [line.rstrip("\n").split(" ", 1) for line in f]
    return [(int(k), name) for k, name in lines if name.split(" ", 1)[0] in ("mkdir", "rmdir", "rename")]


def cut_plan(count, length, named=()):
    """Where the power goes in `count` trials of a run `length` changes long: before the
    changes in `named` (K, NAME) first, as many as half the trials, chosen evenly; the others
    at changes spread from early in the run to a little past its usual end. In run order, as
    (K, NAME or None)."""
    take = min(len(named), count // 2)
    plan = [named[(2 * i + 1) * len(named) // (2 * take)] for i in range(take)]
    rest = count - take
    plan += [(1 + round((j + 1) * 1.1 * length / rest), None) for j in range(rest)]
    return sorted(plan)


def trial(index, restore, cut):
    write_lists(f"trial {index}", trial=index)
    before = snapshot()
    t = {"before": before, "new": {name: sha(data) for name, data in before["lists"].items()}}
    MOUNT.mount()
    at, name = cut
    if name is None:
        MOUNT.arm(at)
    else:
        MOUNT.arm_name(name)
    outcome, said = power_session("fromquil")
    t["run boxes"] = boxes(said)
    run = "backup"
    if restore and outcome == "ended":
        # What the restore will copy, as the program sees it.
        folder = on_mount(os.path.join(STORE, GENERATIONS[RESTORE_FROM - 1]))
        t["source"] = {n: sha(read(os.path.join(folder, n))) for n in os.listdir(folder)}
        outcome, said = power_session("restore", str(RESTORE_FROM))
        t["run boxes"] += boxes(said)
        run = "restore"
    moment = (f"in the {run}, before change {MOUNT.cut_at()}" if outcome == "cut"
              else f"after the run's end ({outcome})")
    power_off()

    MOUNT.mount()
    restart, said = power_session("start")
    t["restart boxes"] = boxes(said) + ([] if restart == "ended" else [f"the restart {restart}"])
    power_off()
    t["after"] = snapshot()
    return moment, {label: check(t) for label, check in CHECKS + NOTES}


def main():
    work_probe = os.path.join(WORK + "-probe")
    shutil.rmtree(work_probe, ignore_errors=True)
    why_not = fuse_usable(FS, work_probe)
    shutil.rmtree(work_probe, ignore_errors=True)
    if why_not:
        print(f"skipped: no usable /dev/fuse ({why_not})")
        return 0
    lay_out()
    # Three generations, every list new in each; then one run of each kind as the trials make
    # them, to count their changes. A backup trial mostly follows a restore, whose old lists
    # it copies anew, so its kind is counted after one.
    for n in range(3):
        seed(f"seed {n}")
    restore_changes, _ = seed("seed 3", restore=True, trial=3)
    journal = os.path.join(WORK, "seed-backup.journal")
    backup_changes, (fsyncs, fdatasyncs) = seed("seed 4", trial=4, journal=journal)
    print(f"{len(LISTS)} boards of about {LIST_KB} KB, a third of them changed in each trial; "
          f"a /fromquil run after a restore makes {backup_changes} changes of the disk, one "
          f"followed by a restore of every board from {GENERATIONS[RESTORE_FROM - 1]} "
          f"{restore_changes}")
    print(f"the program's flushes reach the file system as {fsyncs} fsync and {fdatasyncs} "
          f"fdatasync in that /fromquil run")
    if fsyncs + fdatasyncs == 0:
        print("no flush reached the file system: every trial would lose the run's copies")

    began = time.monotonic()
    restores = TRIALS // 2
    backups = TRIALS - restores
    # A backup's few renames decide whether a generation is lost: each gets a cut of its own.
    plans = (cut_plan(backups, backup_changes, folder_changes(journal)),
             cut_plan(restores, restore_changes))
    totals = {label: 0 for label, _ in CHECKS + NOTES}
    for index in range(TRIALS):
        restore = index % 2 == 1
        if not store_whole():
            # Each trial starts from a whole store, so that its figures are its own.
            for n in range(3):
                seed(f"refill {index} {n}")
            print("    (the store was filled anew by three runs without a cut)")
        moment, found = trial(index, restore, plans[restore][index // 2])
        figures = " ".join(str(len(found[label])) for label, _ in CHECKS)
        notes = " ".join(str(len(found[label])) for label, _ in NOTES)
        print(f"trial {index + 1:2d} ({'restore' if restore else 'backup'}): {figures} | {notes}"
              f"  cut {moment}")
        for label, items in found.items():
            totals[label] += len(items)
            for item in items[:5]:
                print(f"    {label}: {item}")
            if len(items) > 5:
                print(f"    {label}: {len(items) - 5} more")
    print()
    print(f"{TRIALS} trials in {time.monotonic() - began:.0f} s, {backups} of a backup and "
          f"{restores} of a backup and a restore; the figures of each line above, in order:")
    for label, _ in CHECKS:
        print(f"  {label}: {totals[label]}")
    print("and after the bar, shown but no failure:")
    for label, _ in NOTES:
        print(f"  {label}: {totals[label]}")
    return 1 if any(totals[label] for label, _ in CHECKS) else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except MountError as error:
        sys.exit(f"power-trials: {error}")
    finally:
        if MOUNT.process is not None:
            end_sessions(None)
            MOUNT.unmount()
