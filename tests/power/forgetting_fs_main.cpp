// forgetting_fs: a FUSE file system over a backing folder that behaves like a disk with a
// volatile write cache, for power-cut trials of programs that must keep their files whole.
//
//   forgetting_fs BACKING MOUNTPOINT CONTROL_SOCKET
//
// Runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT). The control socket
// (see disk.hpp) arms and cuts the power and tells what a cut would lose.
//
// The rules it models:
// - Data written to a file reaches the disk only when that file is flushed (fsync or
//   fdatasync, through any descriptor or name of it). Nothing else flushes: no close, no
//   timer, no memory pressure. That is the harshest cache a correct program must survive.
// - Metadata (creating, renaming, linking and deleting files and folders, sizes, attributes,
//   extended attributes, times) reaches the disk in the order it was changed, as on a
//   journalled volume such as NTFS. Every change made before a cut survives it. A lost tail
//   of the journal would leave the same names as a cut at an earlier moment; since a flush
//   commits the journal before it, no later data can have reached the disk in that case, so
//   trials that spread their cuts over a run meet those states too.
// - A cut makes every byte written since its file's last flush read as zeros, while the file
//   keeps the size its metadata gave it. This is what NTFS shows after a crash for a file
//   whose size was journalled and whose data never reached the disk. The other way, the old
//   bytes coming back, is milder for a checker: a lost rewrite would look like a file that
//   was never written, and a copy could pass for the older copy it replaced. Zeros cannot
//   pass for any thread list.
// - From the cut until the file system is mounted again every operation fails with EIO,
//   so nothing the dying programs still do reaches the disk.
//
// Every operation runs under one lock with the control socket's commands, so a cut falls
// between two operations. An armed cut comes before the K-th change (any operation that
// would alter the disk, a flush included), which fails with EIO and changes nothing.

#define FUSE_USE_VERSION 31

#include "control_socket.hpp"
#include "disk.hpp"

#include <fuse.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

using power::Disk;
using power::FileId;

struct Mount {
    std::string backing;
    std::string control;
    Disk disk;
};

Mount& State() {
    return *static_cast<Mount*>(fuse_get_context()->private_data);
}

std::string Real(const char* path) {
    return State().backing + path;
}

// A file the mount has open: its backing descriptor, the file it reaches and the name it was
// opened by (the kernel gives no path for what is done through it).
struct OpenFile {
    int fd;
    FileId id;
    std::string name;
};

OpenFile* Opened(const fuse_file_info* fi) {
    return reinterpret_cast<OpenFile*>(static_cast<std::uintptr_t>(fi->fh));
}

const char* NameOf(const char* path, const fuse_file_info* fi) {
    return path != nullptr || fi == nullptr ? path : Opened(fi)->name.c_str();
}

int Result(int returned) {
    return returned < 0 ? -errno : 0;
}

enum class Asks { Reading, Change };

// "rename /a /b": a change as the trials are told which one a cut came before.
std::string Named(const char* op, const char* path, const std::string& detail) {
    std::string named = std::string(op) + " " + (path != nullptr ? path : "(no name)");
    return detail.empty() ? named : named + " " + detail;
}

// What every operation starts with: the lock, then whether the disk answers (for a change,
// whether the power stays on for it).
class Step {
public:
    explicit Step(Asks asks, const char* op = "", const char* path = nullptr,
                  const std::string& detail = {})
        : mount_(State()), lock_(mount_.disk.mutex) {
        on_ = asks == Asks::Reading ? mount_.disk.On()
                                    : mount_.disk.Change([&] { return Named(op, path, detail); });
    }
    bool Off() const { return !on_; }
    Disk& disk() const { return mount_.disk; }

private:
    Mount& mount_;
    std::lock_guard<std::mutex> lock_;
    bool on_ = false;
};

void* Init(fuse_conn_info* conn, fuse_config* cfg) {
    // Writes reach this process before write() returns, so a killed writer leaves nothing
    // in the kernel that could arrive after the cut.
    conn->want &= ~FUSE_CAP_WRITEBACK_CACHE;
    cfg->use_ino = 1;
    cfg->nullpath_ok = 1;
    // A deleted file that is still open disappears at once instead of being renamed to a
    // hidden name, as on Windows and on the disk underneath.
    cfg->hard_remove = 1;
    // Hard links are separate nodes to the kernel: cached sizes and names could go stale.
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    Mount* mount = static_cast<Mount*>(fuse_get_context()->private_data);
    // The socket appears once the mount answers: the trials wait for it.
    const int listener = power::ListenAt(mount->control);
    if (listener < 0) {
        std::perror(("forgetting_fs: " + mount->control).c_str());
        std::exit(1);
    }
    std::thread([mount, listener] {
        power::ServeLines(listener, [mount](const std::string& line) {
            const std::lock_guard<std::mutex> guard(mount->disk.mutex);
            return mount->disk.Command(line);
        });
    }).detach();
    return mount;
}

void Destroy(void* data) {
    unlink(static_cast<Mount*>(data)->control.c_str());
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    if (fi != nullptr) {
        return Result(fstat(Opened(fi)->fd, st));
    }
    return Result(lstat(Real(path).c_str(), st));
}

int Access(const char* path, int mask) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    return Result(access(Real(path).c_str(), mask));
}

int ReadLink(const char* path, char* buffer, size_t size) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    const ssize_t length = readlink(Real(path).c_str(), buffer, size - 1);
    if (length < 0) {
        return -errno;
    }
    buffer[length] = '\0';
    return 0;
}

int OpenDir(const char* path, fuse_file_info* fi) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    DIR* dir = opendir(Real(path).c_str());
    if (dir == nullptr) {
        return -errno;
    }
    fi->fh = reinterpret_cast<std::uintptr_t>(dir);
    return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* fi,
            fuse_readdir_flags) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    DIR* dir = reinterpret_cast<DIR*>(static_cast<std::uintptr_t>(fi->fh));
    rewinddir(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            return -errno;
        }
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) {
            return 0;
        }
    }
}

int ReleaseDir(const char*, fuse_file_info* fi) {
    Mount& mount = State();
    const std::lock_guard<std::mutex> guard(mount.disk.mutex);
    closedir(reinterpret_cast<DIR*>(static_cast<std::uintptr_t>(fi->fh)));
    return 0;
}

int MkNod(const char* path, mode_t mode, dev_t device) {
    const Step step(Asks::Change, "mknod", path);
    if (step.Off()) {
        return -EIO;
    }
    return Result(mknod(Real(path).c_str(), mode, device));
}

int MkDir(const char* path, mode_t mode) {
    const Step step(Asks::Change, "mkdir", path);
    if (step.Off()) {
        return -EIO;
    }
    return Result(mkdir(Real(path).c_str(), mode));
}

int Unlink(const char* path) {
    const Step step(Asks::Change, "unlink", path);
    if (step.Off()) {
        return -EIO;
    }
    return Result(unlink(Real(path).c_str()));
}

int RmDir(const char* path) {
    const Step step(Asks::Change, "rmdir", path);
    if (step.Off()) {
        return -EIO;
    }
    return Result(rmdir(Real(path).c_str()));
}

int SymLink(const char* target, const char* path) {
    const Step step(Asks::Change, "symlink", path, target);
    if (step.Off()) {
        return -EIO;
    }
    return Result(symlink(target, Real(path).c_str()));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    const Step step(Asks::Change, "rename", from, to);
    if (step.Off()) {
        return -EIO;
    }
    return Result(renameat2(AT_FDCWD, Real(from).c_str(), AT_FDCWD, Real(to).c_str(), flags));
}

int Link(const char* existing, const char* path) {
    const Step step(Asks::Change, "link", existing, path);
    if (step.Off()) {
        return -EIO;
    }
    return Result(link(Real(existing).c_str(), Real(path).c_str()));
}

int ChMod(const char* path, mode_t mode, fuse_file_info* fi) {
    const Step step(Asks::Change, "chmod", NameOf(path, fi));
    if (step.Off()) {
        return -EIO;
    }
    if (fi != nullptr) {
        return Result(fchmod(Opened(fi)->fd, mode));
    }
    return Result(chmod(Real(path).c_str(), mode));
}

int ChOwn(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
    const Step step(Asks::Change, "chown", NameOf(path, fi));
    if (step.Off()) {
        return -EIO;
    }
    if (fi != nullptr) {
        return Result(fchown(Opened(fi)->fd, uid, gid));
    }
    return Result(lchown(Real(path).c_str(), uid, gid));
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
    const Step step(Asks::Change, "truncate", NameOf(path, fi), std::to_string(size));
    if (step.Off()) {
        return -EIO;
    }
    if (fi != nullptr) {
        return Result(ftruncate(Opened(fi)->fd, size));
    }
    return Result(truncate(Real(path).c_str(), size));
}

int UTimeNs(const char* path, const timespec times[2], fuse_file_info* fi) {
    const Step step(Asks::Change, "utimens", NameOf(path, fi));
    if (step.Off()) {
        return -EIO;
    }
    if (fi != nullptr) {
        return Result(futimens(Opened(fi)->fd, times));
    }
    return Result(utimensat(AT_FDCWD, Real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

// The kernel gives every write its offset, appends included, so the backing file is opened
// without O_APPEND and the written range is the one asked for.
int OpenBacking(const char* path, int flags, mode_t mode, fuse_file_info* fi) {
    const int fd = open(Real(path).c_str(), (flags & ~O_APPEND) | O_CLOEXEC, mode);
    if (fd < 0) {
        return -errno;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return -error;
    }
    fi->fh = reinterpret_cast<std::uintptr_t>(new OpenFile{fd, FileId{st.st_dev, st.st_ino}, path});
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
    const Step step(Asks::Change, "create", path);
    if (step.Off()) {
        return -EIO;
    }
    return OpenBacking(path, fi->flags | O_CREAT, mode, fi);
}

int Open(const char* path, fuse_file_info* fi) {
    // An open that truncates changes the file's size.
    const Step step((fi->flags & O_TRUNC) != 0 ? Asks::Change : Asks::Reading, "open, truncating",
                    path);
    if (step.Off()) {
        return -EIO;
    }
    return OpenBacking(path, fi->flags, 0, fi);
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    const ssize_t got = pread(Opened(fi)->fd, buffer, size, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Write(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const Step step(Asks::Change, "write", NameOf(path, fi),
                    std::to_string(offset) + "+" + std::to_string(size));
    if (step.Off()) {
        return -EIO;
    }
    const OpenFile* file = Opened(fi);
    const ssize_t written = pwrite(file->fd, buffer, size, offset);
    if (written < 0) {
        return -errno;
    }
    if (const int error =
            step.disk().cache.Written(file->fd, file->id, static_cast<std::uint64_t>(offset),
                                      static_cast<std::uint64_t>(written));
        error != 0) {
        // The bytes are in the backing file and could no longer be forgotten: a trial on
        // from here would be milder than it says, so it ends here.
        std::fprintf(stderr, "forgetting_fs: cannot keep a written file: %s\n",
                     std::strerror(error));
        std::abort();
    }
    return static_cast<int>(written);
}

int StatFs(const char* path, struct statvfs* st) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    return Result(statvfs(Real(path).c_str(), st));
}

int Release(const char*, fuse_file_info* fi) {
    Mount& mount = State();
    const std::lock_guard<std::mutex> guard(mount.disk.mutex);
    const OpenFile* file = Opened(fi);
    close(file->fd);
    delete file;
    return 0;
}

// The backing file itself is not synced: the backing folder is the disk, and it is never cut.
int FSync(const char* path, int dataOnly, fuse_file_info* fi) {
    const Step step(Asks::Change, "fsync", NameOf(path, fi));
    if (step.Off()) {
        return -EIO;
    }
    step.disk().CountFlush(dataOnly != 0);
    step.disk().cache.Flushed(Opened(fi)->id);
    return 0;
}

// Names are on the disk as soon as they are made; a folder's flush has nothing left to do.
int FSyncDir(const char*, int, fuse_file_info*) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    return 0;
}

int Fallocate(const char* path, int mode, off_t offset, off_t length, fuse_file_info* fi) {
    const Step step(Asks::Change, "fallocate", NameOf(path, fi));
    if (step.Off()) {
        return -EIO;
    }
    return fallocate(Opened(fi)->fd, mode, offset, length) < 0 ? -errno : 0;
}

int SetXattr(const char* path, const char* name, const char* value, size_t size, int flags) {
    const Step step(Asks::Change, "setxattr", path, name);
    if (step.Off()) {
        return -EIO;
    }
    return Result(lsetxattr(Real(path).c_str(), name, value, size, flags));
}

int GetXattr(const char* path, const char* name, char* value, size_t size) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    const ssize_t got = lgetxattr(Real(path).c_str(), name, value, size);
    return got < 0 ? -errno : static_cast<int>(got);
}

int ListXattr(const char* path, char* list, size_t size) {
    const Step step(Asks::Reading);
    if (step.Off()) {
        return -EIO;
    }
    const ssize_t got = llistxattr(Real(path).c_str(), list, size);
    return got < 0 ? -errno : static_cast<int>(got);
}

int RemoveXattr(const char* path, const char* name) {
    const Step step(Asks::Change, "removexattr", path, name);
    if (step.Off()) {
        return -EIO;
    }
    return Result(lremovexattr(Real(path).c_str(), name));
}

fuse_operations Operations() {
    fuse_operations ops{};
    ops.init = Init;
    ops.destroy = Destroy;
    ops.getattr = GetAttr;
    ops.access = Access;
    ops.readlink = ReadLink;
    ops.opendir = OpenDir;
    ops.readdir = ReadDir;
    ops.releasedir = ReleaseDir;
    ops.mknod = MkNod;
    ops.mkdir = MkDir;
    ops.unlink = Unlink;
    ops.rmdir = RmDir;
    ops.symlink = SymLink;
    ops.rename = Rename;
    ops.link = Link;
    ops.chmod = ChMod;
    ops.chown = ChOwn;
    ops.truncate = Truncate;
    ops.utimens = UTimeNs;
    ops.create = Create;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.statfs = StatFs;
    ops.release = Release;
    ops.fsync = FSync;
    ops.fsyncdir = FSyncDir;
    ops.fallocate = Fallocate;
    ops.setxattr = SetXattr;
    ops.getxattr = GetXattr;
    ops.listxattr = ListXattr;
    ops.removexattr = RemoveXattr;
    return ops;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: forgetting_fs BACKING MOUNTPOINT CONTROL_SOCKET\n");
        return 2;
    }
    char* backing = realpath(argv[1], nullptr);
    if (backing == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    static Mount mount;
    mount.backing = backing;
    std::free(backing);
    // fuse_main leaves the current folder for "/".
    mount.control = argv[3];
    if (mount.control.front() != '/') {
        char* here = getcwd(nullptr, 0);
        mount.control = std::string(here) + "/" + mount.control;
        std::free(here);
    }
    // Foreground and one thread: the control socket's thread is the only other one.
    char* fuseArgs[] = {argv[0],
                        argv[2],
                        const_cast<char*>("-f"),
                        const_cast<char*>("-s"),
                        const_cast<char*>("-o"),
                        const_cast<char*>("fsname=forgetting,subtype=forgetting")};
    const fuse_operations ops = Operations();
    return fuse_main(static_cast<int>(std::size(fuseArgs)), fuseArgs, &ops, &mount);
}
