#!/usr/bin/env python3
"""The forgetting file system's rules, one case each: a few operations through the mount, a
power cut, and what the disk (the backing folder) holds after it.

Usage: forgetting_fs_test.py FORGETTING_FS WORK_FOLDER

Prints "skipped: no usable /dev/fuse (...)" and exits 0 where FUSE cannot mount.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from forgetting_mount import ForgettingMount, fuse_usable  # noqa: E402

OLD = b"old bytes, flushed long ago\r\n" * 4
NEW = b"new bytes, written just now\r\n" * 5
TIME = 1_600_000_000  # a file time that survives as it was set


def write(path, data, flush=None, mode="wb"):
    """Writes `data`; flush None, "fsync" or "fdatasync"."""
    with open(path, mode) as f:
        f.write(data)
        f.flush()
        if flush == "fsync":
            os.fsync(f.fileno())
        elif flush == "fdatasync":
            os.fdatasync(f.fileno())


def flush_file(path):
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fsync(fd)
    finally:
        os.close(fd)


def rewrite_middle(path):
    with open(path, "r+b") as f:
        f.seek(10)
        f.write(b"#" * 20)


def eio(action):
    try:
        action()
    except OSError as error:
        return error.errno == 5
    return False


# Each case: its name, what it does on the mounted disk before the cut (`m` joins a name to
# the mount), and what the disk holds after it: a name's bytes, a folder (None), or what the
# check function given for it says. Names not listed must not be there.
CASES = []


def case(name, expected):
    def register(action):
        CASES.append((name, action, expected))
        return action
    return register


@case("flushed data survives", {"f": NEW})
def _(m):
    write(m("f"), NEW, "fsync")


@case("unflushed data reads as zeros; the size stays", {"f": bytes(len(NEW))})
def _(m):
    write(m("f"), NEW)


@case("fdatasync flushes as fsync does", {"f": NEW})
def _(m):
    write(m("f"), NEW, "fdatasync")


@case("a flush puts only its own file on the disk", {"a": NEW, "b": bytes(len(NEW))})
def _(m):
    write(m("a"), NEW)
    write(m("b"), NEW)
    flush_file(m("a"))


@case("a flush through another name or descriptor flushes the file", {"a": NEW, "b": NEW})
def _(m):
    write(m("a"), NEW)
    os.link(m("a"), m("b"))
    flush_file(m("b"))


@case("of a flushed file only the bytes rewritten since are lost",
      {"f": OLD[:10] + bytes(20) + OLD[30:]})
def _(m):
    write(m("f"), OLD, "fsync")
    rewrite_middle(m("f"))


@case("bytes appended after the flush are lost", {"f": OLD + bytes(len(NEW))})
def _(m):
    write(m("f"), OLD, "fsync")
    write(m("f"), NEW, mode="ab")


@case("a file truncated after its flush keeps its new size", {"f": OLD[:7]})
def _(m):
    write(m("f"), OLD, "fsync")
    os.truncate(m("f"), 7)


@case("names, links, folders, attributes and times survive, in the order made",
      {"d": None, "d/renamed": OLD, "d/second name": OLD, "e": None,
       "d/mode and time": lambda path: os.stat(path).st_mode & 0o777 == 0o444
       and os.stat(path).st_mtime == TIME})
def _(m):
    os.mkdir(m("d"))
    os.mkdir(m("gone"))
    os.rmdir(m("gone"))
    os.mkdir(m("e"))
    write(m("d/first"), OLD, "fsync")
    os.rename(m("d/first"), m("d/renamed"))
    os.link(m("d/renamed"), m("d/second name"))
    write(m("d/deleted"), OLD, "fsync")
    os.unlink(m("d/deleted"))
    write(m("d/mode and time"), b"", "fsync")
    os.chmod(m("d/mode and time"), 0o444)
    os.utime(m("d/mode and time"), (TIME, TIME))


@case("a rename reaches the disk before the unflushed data it names", {"t": bytes(len(NEW))})
def _(m):
    write(m("t"), OLD, "fsync")
    write(m("t.tmp"), NEW)
    os.rename(m("t.tmp"), m("t"))


@case("a copy flushed before its rename replaces the target whole", {"t": NEW})
def _(m):
    write(m("t"), OLD, "fsync")
    write(m("t.tmp"), NEW, "fsync")
    os.rename(m("t.tmp"), m("t"))


@case("a renamed file's unflushed bytes are lost under its new name", {"moved": bytes(len(NEW))})
def _(m):
    write(m("f"), NEW)
    os.rename(m("f"), m("moved"))


@case("an unflushed file that was deleted leaves nothing", {"kept": OLD})
def _(m):
    write(m("kept"), OLD, "fsync")
    write(m("gone"), NEW)
    os.unlink(m("gone"))


def armed_at_third(mount, m):
    """The armed cut: the first two changes happen, the third fails and nothing after it
    reaches the disk; the mount answers EIO to everything until it is mounted again, and
    names the change the cut came before."""
    mount.arm(3)
    os.mkdir(m("one"))
    fd = os.open(m("two"), os.O_CREAT | os.O_WRONLY, 0o644)
    try:
        assert eio(lambda: os.write(fd, OLD)), "the third change did not fail"
        assert not mount.powered(), "the third change left the power on"
        said = mount.command("cut-before")
        assert said == f"3 write /two 0+{len(OLD)}", f"the cut names {said!r}"
        assert eio(lambda: os.mkdir(m("three"))), "a change after the cut did not fail"
        assert eio(lambda: os.stat(m("one"))), "a look after the cut did not fail"
    finally:
        os.close(fd)


def armed_by_name(mount, m):
    """A cut armed by a change's name comes before the first change of that name; the journal
    has named every change until then."""
    journal = os.path.join(os.path.dirname(mount.control), "journal")
    mount.expect_ok(f"journal {journal}")
    mount.expect_ok("arm-name rename /b /c")
    os.mkdir(m("a"))
    write(m("b"), OLD, "fsync")
    assert eio(lambda: os.rename(m("b"), m("c"))), "the named change did not fail"
    said = mount.command("cut-before")
    assert said == "5 rename /b /c", f"the cut names {said!r}"
    with open(journal, encoding="utf-8") as f:
        lines = f.read().splitlines()
    assert lines == ["1 mkdir /a", "2 create /b", f"3 write /b 0+{len(OLD)}", "4 fsync /b",
                     "5 rename /b /c"], f"the journal holds {lines}"


ARMED = [
    ("an armed cut comes before the K-th change; after it every operation fails",
     armed_at_third, {"one": None, "two": b""}),
    ("a cut armed by name comes before that change; the journal names each change",
     armed_by_name, {"a": None, "b": OLD}),
]


def tree(folder):
    found = {}
    for here, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(here, name)
            found[os.path.relpath(path, folder)] = path
    return found


def run_case(binary, work, index, name, action, expected, armed=False):
    folder = os.path.join(work, f"case{index}")
    shutil.rmtree(folder, ignore_errors=True)
    disk = os.path.join(folder, "disk")
    mount = ForgettingMount(binary, disk, os.path.join(folder, "mnt"), os.path.join(folder, "control"))
    mount.mount()
    m = lambda name: os.path.join(mount.mountpoint, name)  # noqa: E731
    problems = []
    try:
        if armed:
            action(mount, m)
        else:
            action(m)
            mount.cut()
    except (AssertionError, OSError) as error:
        problems.append(f"{type(error).__name__}: {error}")
    finally:
        mount.unmount()
    found = tree(disk)
    for path, want in expected.items():
        real = found.pop(path, None)
        if real is None:
            problems.append(f"{path}: missing")
        elif want is None:
            if not os.path.isdir(real):
                problems.append(f"{path}: not a folder")
        elif callable(want):
            if not want(real):
                problems.append(f"{path}: not as expected")
        else:
            with open(real, "rb") as f:
                got = f.read()
            if got != want:
                problems.append(f"{path}: {got[:16]!r}... ({len(got)} bytes), "
                                f"expected {want[:16]!r}... ({len(want)} bytes)")
    problems += [f"{path}: should not be there" for path in found]
    print(("ok    " if not problems else "FAIL  ") + name)
    for problem in problems:
        print("        " + problem)
    return not problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    why_not = fuse_usable(binary, os.path.join(work, "probe"))
    if why_not:
        print(f"skipped: no usable /dev/fuse ({why_not})")
        return 0
    passed = [run_case(binary, work, i, *c) for i, c in enumerate(CASES)]
    passed += [run_case(binary, work, len(CASES) + i, *c, armed=True) for i, c in enumerate(ARMED)]
    print(f"{passed.count(True)} of {len(passed)} rules hold")
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
