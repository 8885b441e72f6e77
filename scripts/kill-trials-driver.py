#!/usr/bin/env python3
"""The kill trials' driver; scripts/kill-trials lays out the folders and calls it.

Usage: kill-trials-driver.py ROOT PROGRAM LOG TRIALS [RESTORE_DRIVER]

ROOT is the checkout (for scripts/wine-run), PROGRAM a program folder whose settings ask for no
completion message, LOG the sample Quillby's log folder. Four seed runs of "Stashkit.exe
/fromquil" fill the backup store and time the backup; then each of TRIALS trials rewrites a
tenth of the thread lists, starts a run, kills it at its moment, runs once more to the end and
counts the generations lost beyond the oldest and the files left behind. Exits 1 when either
count is not 0.

With RESTORE_DRIVER (stashkit_kill_driver.exe) the trials kill restores instead: one backup
fills 001, two restores of every board time the restore; then each trial rewrites every
thread list, has the driver tick every row and start the restore, kills Stashkit at its
moment, starts it again (its start settles what the restore left) and closes it. It counts
the boards whose list and info file are neither as before the restore nor both as the restore
writes them, and the files left beside the lists and in the store (a temporary, an undo
folder without its manifest). Exits 1 when either count is not 0.
"""

import hashlib
import os
import signal
import subprocess
import sys
import time

from thread_lists import thread_list

if len(sys.argv) not in (5, 6):
    sys.exit(__doc__)
root, program, log, trials = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
restore_driver = sys.argv[5] if len(sys.argv) == 6 else None
store = os.path.join(program, "backup")
lists = sorted(os.path.join(d, "subject.txt") for d, _, f in os.walk(log) if "subject.txt" in f)


def write_lists(tag, every=1, first=0):
    """Thread lists of about 100 KB whose bytes name `tag` and the board: every `every`-th one
    from `first`, as when the user read those boards since the last backup; the others stay
    unchanged (and are backed up as links)."""
    for i, path in enumerate(lists):
        if i % every == first % every:
            with open(path, "wb") as out:
                out.write(thread_list(100, f"{tag} board {i}: "))


def fingerprint(named):
    """A fingerprint of files given as (name, path) pairs, taken in the order of the names'
    bytes, so that a generation and the lists it should hold compare however they are listed."""
    digest = hashlib.sha1()
    by_bytes = sorted((name.encode("utf-8", "surrogateescape"), path) for name, path in named)
    for name, path in by_bytes:
        with open(path, "rb") as f:
            digest.update(name + b"\0" + f.read())
    return digest.hexdigest()


def generation(folder):
    """A fingerprint of a generation folder's text files, or None when it is not there."""
    if not os.path.isdir(folder):
        return None
    return fingerprint((name, os.path.join(folder, name)) for name in os.listdir(folder))


def generations():
    return [generation(os.path.join(store, g)) for g in ("001", "002", "003")]


def generations_of_lists():
    """The fingerprint a complete generation of the thread lists as they are now would have:
    the copies are named after the board folders (the sample gives no two boards one name)."""
    named = []
    for path in lists:
        rel = os.path.relpath(os.path.dirname(path), log).split(os.sep)
        named.append(("_".join(rel[1:]) + ".txt", path))
    return fingerprint(named)


def start(fromquil=True):
    """Stashkit as Quillby starts it ("/fromquil"), or as the user does."""
    return subprocess.Popen([os.path.join(root, "scripts", "wine-run"), "Stashkit.exe"] +
                            (["/fromquil"] if fromquil else []),
                            cwd=program, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def run_to_end():
    began = time.monotonic()
    process = start()
    process.wait(timeout=300)
    return time.monotonic() - began


def kill(process):
    """SIGKILL to the program and the script that started it: nothing after this happens."""
    os.killpg(process.pid, signal.SIGKILL)
    process.wait()


def leftovers():
    found = []
    for entry in os.listdir(store):
        path = os.path.join(store, entry)
        # A restore's undo folder stays; without its manifest it would be a half-kept one.
        if entry == "undo" and os.path.isfile(os.path.join(path, "journal.txt")):
            continue
        if entry not in ("001", "002", "003") or not os.path.isdir(path):
            found.append(entry)
            continue
        found += [f"{entry}/{name}" for name in os.listdir(path) if not name.endswith(".txt")]
    for folder in (log, program):
        for d, _, files in os.walk(folder):
            found += [os.path.join(d, f) for f in files if f.endswith("~stashkit.tmp")]
    return found


def start_and_wait_for_staging():
    """Starts a run and returns it with the moment its copying began (None: it never did)."""
    process = start()
    began = time.monotonic()
    while process.poll() is None:
        if os.path.isdir(os.path.join(store, "staging")):
            return process, time.monotonic() - began
        time.sleep(0.002)
    return process, None


def backup_trials():
    """Kills backups as Quillby's start runs them; the number of generations lost and of files
    left behind."""
    # Generations to start from, and how long the backup itself takes: from the moment the
    # staging folder appears to the program's end.
    # The seed runs copy every list; the trials change a tenth, as the last seed does, and the
    # others are linked, so the length is taken from runs like the trials'.
    backups = []
    for seed in range(4):
        if seed < 3:
            write_lists(f"seed {seed}")
        else:
            write_lists(f"seed {seed}", every=10)
        process, copying = start_and_wait_for_staging()
        waited = time.monotonic()
        process.wait(timeout=300)
        backups.append(time.monotonic() - waited)
    length = backups[-1]
    print(f"{len(lists)} boards; the backup of one /fromquil run takes {length:.2f} s under Wine "
          f"from its first copy to the program's end (seed runs: {', '.join(f'{d:.2f}' for d in backups)})")

    lost = left = interrupted = 0
    for trial in range(trials):
        before = generations()
        write_lists(f"trial {trial}", every=10, first=trial)
        new = generations_of_lists()
        # Kill moments spread from the first copy to a little past the usual end of the run.
        moment = 1.1 * length * (trial + 0.5) / trials
        process, _ = start_and_wait_for_staging()
        time.sleep(moment)
        if process.poll() is None:
            kill(process)
        after_kill = generations()
        in_store = set(os.listdir(store))
        if after_kill != before or in_store - {"001", "002", "003"}:
            interrupted += 1
        # Right after the kill: the newest and the middle generation stand whole somewhere.
        missing_now = [g for g in before[:2] if g is not None and g not in after_kill]

        run_to_end()
        after = generations()
        # One clean run later: the new generation in 001, and behind it either the two newest of
        # before (the killed run changed nothing) or a complete copy from the killed run and the
        # newest of before.
        whole = after[0] == new and (after[1:] == before[:2] or after[1:] == [new, before[0]])
        trial_lost = max(len(missing_now), 0 if whole else 1)
        trial_left = leftovers()
        lost += trial_lost
        left += len(trial_left)
        print(f"trial {trial + 1:2d}: killed {moment:5.2f} s into the backup, store then {sorted(in_store)}, "
              f"lost {trial_lost}, left {len(trial_left)} {' '.join(trial_left)}")

    print()
    print(f"{trials} trials ({interrupted} changed the store before the kill): "
          f"generations lost beyond the oldest {lost}, files left behind {left}")
    return lost, left


def read(path):
    """The file's bytes, or None when there is none."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def info_of(path):
    return os.path.join(os.path.dirname(path), "subject.inf")


def backup_of(path):
    """The list's copy in 001, named after its board folder as in generations_of_lists."""
    rel = os.path.relpath(os.path.dirname(path), log).split(os.sep)
    return os.path.join(store, "001", "_".join(rel[1:]) + ".txt")


def backdated(info):
    """The info file as the restore rewrites it: its DateTime a year earlier (29 February
    becomes the 28th), every line ended by CR LF. Wine's Japanese locale writes the date as
    yyyy/mm/dd and the time as hh:mm:ss, as the sample does."""
    lines = info.decode("cp932").splitlines()
    for n, line in enumerate(lines):
        if line.lower().startswith("datetime="):
            date, clock = line.split("=", 1)[1].split(" ")
            year, month, day = (int(part) for part in date.split("/"))
            day = 28 if (month, day) == (2, 29) else day
            lines[n] = f"DateTime={year - 1:04d}/{month:02d}/{day:02d} {clock}"
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def start_driver(mode):
    return subprocess.Popen([os.path.join(root, "scripts", "wine-run"), restore_driver, mode],
                            cwd=program, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, start_new_session=True)


def close_stashkit(process):
    """Closes the running Stashkit as the user would and waits for it to end."""
    if start_driver("close").wait(timeout=120) != 0:
        kill(process)
        raise SystemExit("kill-trials: Stashkit did not close")
    process.wait(timeout=120)


def start_restore():
    """Stashkit started by the user with every row ticked and its restore begun; with the
    driver that waits for it to return."""
    process = start(fromquil=False)
    driver = start_driver("restore")
    if driver.stdout.readline().strip() != "restoring":
        kill(process)
        raise SystemExit("kill-trials: the driver did not start the restore")
    return process, driver


def restore_trials():
    """Kills restores of every board; the number of boards left torn and of files left
    behind."""
    # 001 holds every board's list as this backup finds it; each restore writes those back.
    write_lists("backup")
    run_to_end()
    restored = {path: read(backup_of(path)) for path in lists}

    lengths = []
    for seed in range(2):
        write_lists(f"seed {seed}")
        process, driver = start_restore()
        began = time.monotonic()
        done = driver.stdout.readline().split()
        lengths.append(time.monotonic() - began)
        driver.wait(timeout=60)
        close_stashkit(process)
        if done[:1] != ["restored"] or any(read(path) != restored[path] for path in lists):
            raise SystemExit("kill-trials: a seed restore did not write every list back")
    length = lengths[-1]
    print(f"{len(lists)} boards; the restore of all of them takes {length:.2f} s under Wine "
          f"(seed runs: {', '.join(f'{d:.2f}' for d in lengths)})")

    torn = left = interrupted = 0
    for trial in range(trials):
        write_lists(f"trial {trial}")
        before = {path: (read(path), read(info_of(path))) for path in lists}
        after_restore = {path: (restored[path], backdated(info)) for path, (_, info) in before.items()}
        moment = 1.1 * length * (trial + 0.5) / trials
        process, driver = start_restore()
        time.sleep(moment)
        if process.poll() is None:
            kill(process)
        driver.wait(timeout=60)
        replaced = sum(read(path) != before[path][0] for path in lists)
        interrupted += replaced != 0 and replaced != len(lists)

        # The next start settles what the killed restore left.
        close_stashkit(start(fromquil=False))
        now = {path: (read(path), read(info_of(path))) for path in lists}
        trial_torn = [path for path in lists if now[path] not in (before[path], after_restore[path])]
        trial_left = leftovers()
        torn += len(trial_torn)
        left += len(trial_left)
        undone = sum(now[path] == before[path] for path in lists)
        print(f"trial {trial + 1:2d}: killed {moment:5.2f} s into the restore, {replaced} lists "
              f"replaced then, {undone} as before after the restart, torn {len(trial_torn)}, "
              f"left {len(trial_left)} {' '.join(trial_left)}")

    print()
    print(f"{trials} trials ({interrupted} killed with some lists replaced and others not): boards "
          f"neither as before nor restored {torn}, files left beside the lists and in the store "
          f"{left}")
    return torn, left


first, second = restore_trials() if restore_driver else backup_trials()
sys.exit(1 if first or second else 0)
