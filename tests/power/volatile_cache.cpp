/*
 * Stands in for a disk's write cache over real files. Written takes a duplicate of the writer's
 * descriptor the first time a file is seen, then adds each write's range to that file's entry.
 * Flushed closes the duplicate and drops the entry. Forget overwrites every recorded range with
 * zeros through the duplicate, up to the file's current size, then closes all duplicates. The
 * destructor only closes the duplicates and zeros nothing.
 */
#include "volatile_cache.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace power {

namespace {

// Zeros over [begin, end) of the file open as `fd`; 0 or an errno.
int Zero(int fd, std::uint64_t begin, std::uint64_t end) {
    // One 64 KiB zero buffer, built once and shared by every call; larger ranges are written in
    // several chunks.
    static const std::vector<char> zeros(1 << 16, '\0');
    while (begin < end) {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - begin, zeros.size()));
        // pwrite may write fewer bytes than asked, so the loop moves on by what was actually
        // written rather than by `chunk`.
        const ssize_t written = pwrite(fd, zeros.data(), chunk, static_cast<off_t>(begin));
        if (written < 0) {
            return errno;
        }
        begin += static_cast<std::uint64_t>(written);
    }
    return 0;
}

// The held descriptor is the one a write came through, so it is open for writing (the mount
// opens no backing file for appending).
int ZeroRanges(int held, const DirtyRanges& ranges) {
    struct stat st {};
    if (fstat(held, &st) != 0) {
        return errno;
    }
    // Ranges are clipped to the file's present size, so zeroing never lengthens a file that was
    // truncated after the write.
    for (const auto& [begin, end] : ranges.Within(static_cast<std::uint64_t>(st.st_size))) {
        if (const int error = Zero(held, begin, end); error != 0) {
            return error;
        }
    }
    return 0;
}

} // namespace

VolatileCache::~VolatileCache() {
    for (const auto& [id, file] : files_) {
        close(file.held);
    }
}

int VolatileCache::Written(int fd, FileId id, std::uint64_t offset, std::uint64_t length) {
    auto found = files_.find(id);
    if (found == files_.end()) {
        // The duplicate outlives the writer's own descriptor and follows the inode through renames
        // and deletes; close-on-exec keeps it out of child processes.
        const int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (held < 0) {
            return errno;
        }
        // A file's descriptor is duplicated only on its first unflushed write; later writes only
        // add ranges.
        found = files_.emplace(id, Unflushed{held, {}}).first;
    }
    found->second.ranges.Add(offset, length);
    return 0;
}

void VolatileCache::Flushed(FileId id) {
    const auto found = files_.find(id);
    if (found != files_.end()) {
        close(found->second.held);
        files_.erase(found);
    }
}

int VolatileCache::Forget() {
    int error = 0;
    for (const auto& [id, file] : files_) {
        const int zeroed = ZeroRanges(file.held, file.ranges);
        // The first error is the one returned, but every file is still zeroed and closed.
        error = error != 0 ? error : zeroed;
        close(file.held);
    }
    files_.clear();
    return error;
}

std::uint64_t VolatileCache::Bytes() const {
    std::uint64_t total = 0;
    for (const auto& [id, file] : files_) {
        total += file.ranges.Bytes();
    }
    return total;
}

} // namespace power
