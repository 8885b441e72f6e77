"""The forgetting file system (tests/power/forgetting_fs) mounted over a backing folder, and its
power switch. Used by the power trials and by the file system's own tests.

The backing folder is the disk: between mounts it holds exactly what survived, and it may be
read and written directly while nothing is mounted.
"""

import os
import shutil
import socket
import subprocess
import time

MOUNT_WAIT = 10.0  # seconds for a mount to answer or a daemon to end


class MountError(Exception):
    pass


def fuse_usable(binary, folder):
    """None when the forgetting file system can be mounted here (tried in `folder`), else why
    not. A mount that FUSE itself refuses (no device, no permission) makes it unusable; one
    that fails for any other reason raises, so that a broken file system is never taken for
    a machine without FUSE."""
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        return "/dev/fuse is not open to this user"
    if shutil.which("fusermount3") is None:
        return "no fusermount3"
    probe = ForgettingMount(binary, os.path.join(folder, "disk"), os.path.join(folder, "mnt"),
                            os.path.join(folder, "control"))
    try:
        probe.mount()
    except MountError:
        said = probe.tail()
        refused = [line for line in said.splitlines() if line.startswith(("fuse:", "fusermount"))]
        if refused:
            return refused[-1]
        raise
    probe.unmount()
    return None


class ForgettingMount:
    """One boot of the disk: mount() starts the daemon, unmount() ends it. A cut leaves the
    mount up but answering EIO until it is unmounted and mounted again."""

    def __init__(self, binary, backing, mountpoint, control):
        self.binary, self.backing, self.mountpoint, self.control = binary, backing, mountpoint, control
        self.process = None
        self.log = os.path.join(os.path.dirname(os.path.abspath(control)),
                                os.path.basename(control) + ".log")

    def mount(self):
        os.makedirs(self.backing, exist_ok=True)
        os.makedirs(self.mountpoint, exist_ok=True)
        if os.path.exists(self.control):
            os.unlink(self.control)
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen([self.binary, self.backing, self.mountpoint, self.control],
                                            stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        # The control socket appears once the kernel has the mount.
        deadline = time.monotonic() + MOUNT_WAIT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise MountError(f"forgetting_fs ended with {self.process.returncode}: {self.tail()}")
            if os.path.exists(self.control) and os.path.ismount(self.mountpoint):
                return
            time.sleep(0.005)
        raise MountError(f"the mount at {self.mountpoint} did not come up: {self.tail()}")

    def tail(self):
        try:
            with open(self.log, "rb") as log:
                return log.read()[-600:].decode("utf-8", "replace").strip()
        except OSError:
            return ""

    def command(self, line):
        with socket.socket(socket.AF_UNIX) as s:
            s.connect(self.control)
            s.sendall(line.encode() + b"\n")
            answer = b""
            while not answer.endswith(b"\n"):
                got = s.recv(256)
                if not got:
                    break
                answer += got
        return answer.decode().strip()

    def arm(self, change):
        """The power goes before the change-th change from now (0: never)."""
        self.expect_ok(f"arm {change}")

    def arm_name(self, name):
        """The power goes before the first change from now that is `name` ("rename /a /b")."""
        self.expect_ok(f"arm-name {name}")

    def journal(self, path):
        """Every change from now on is appended to `path` as "K NAME"; None stops it."""
        self.expect_ok(f"journal {path}" if path else "journal")

    def cut(self):
        self.expect_ok("cut")

    def expect_ok(self, line):
        answer = self.command(line)
        if answer != "ok":
            raise MountError(f"{line}: {answer}")

    def powered(self):
        state = self.command("state")
        if state.startswith("off, error"):
            raise MountError(state)
        return state == "on"

    def changes(self):
        return int(self.command("changes"))

    def cut_at(self):
        """"K NAME", the change an armed cut came before, or "none"."""
        return self.command("cut-before")

    def flushes(self):
        """(fsync, fdatasync) asked for since the mount."""
        words = self.command("flushes").split()
        return int(words[1]), int(words[3])

    def unmount(self):
        """Unmounts and waits for the daemon. Whatever still holds the mount is cut off from it
        (a lazy unmount): after a cut nothing of it reaches the disk anyway."""
        if self.process is None:
            return
        if subprocess.run(["fusermount3", "-u", self.mountpoint], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode != 0:
            subprocess.run(["fusermount3", "-u", "-z", self.mountpoint], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        try:
            self.process.wait(timeout=MOUNT_WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process = None

    def reboot(self):
        self.unmount()
        self.mount()
