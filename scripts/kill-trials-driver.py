#!/usr/bin/env python3
"""The kill trials' driver; scripts/kill-trials lays out the folders and calls it.

Usage: kill-trials-driver.py ROOT PROGRAM LOG TRIALS

ROOT is the checkout (for scripts/wine-run), PROGRAM a program folder whose settings ask for no
completion message, LOG the sample Quillby's log folder. Four seed runs of "Stashkit.exe
/fromquil" fill the backup store and time the backup; then each of TRIALS trials rewrites a
tenth of the thread lists, starts a run, kills it at its moment, runs once more to the end and
counts the generations lost beyond the oldest and the files left behind. Exits 1 when either
count is not 0.
"""

import hashlib
import os
import signal
import subprocess
import sys
import time

from thread_lists import thread_list

if len(sys.argv) != 5:
    sys.exit(__doc__)
root, program, log, trials = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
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


def start():
    return subprocess.Popen([os.path.join(root, "scripts", "wine-run"), "Stashkit.exe", "/fromquil"],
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
sys.exit(1 if lost or left else 0)
