#include "volatile_cache.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace power {

namespace {

// Zeros over [begin, end) of the file open as `fd`; 0 or an errno.
int Zero(int fd, std::uint64_t begin, std::uint64_t end) {
    static const std::vector<char> zeros(1 << 16, '\0');
    while (begin < end) {
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - begin, zeros.size()));
        const ssize_t written = pwrite(fd, zeros.data(), chunk, static_cast<off_t>(begin));
        if (written < 0) {
            return errno;
        }
        begin += static_cast<std::uint64_t>(written);
    }
    return 0;
}

// The held descriptor may be read-only or appending; its file is opened afresh for writing.
int ZeroRanges(int held, const DirtyRanges& ranges) {
    const std::string self = "/proc/self/fd/" + std::to_string(held);
    const int fd = open(self.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = errno;
    }
    for (const auto& [begin, end] : ranges.Within(static_cast<std::uint64_t>(st.st_size))) {
        if (error == 0) {
            error = Zero(fd, begin, end);
        }
    }
    close(fd);
    return error;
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
        const int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (held < 0) {
            return errno;
        }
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
