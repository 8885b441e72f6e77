#pragma once
// The disk's volatile cache: for each file, the bytes written since that file was last flushed.
// A flush puts a file's bytes on the disk, whichever descriptor or name it came through,
// since the data belongs to the file; a power cut loses the rest.

#include "dirty_ranges.hpp"

#include <sys/types.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>

namespace power {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

class VolatileCache {
public:
    VolatileCache() = default;
    VolatileCache(const VolatileCache&) = delete;
    VolatileCache& operator=(const VolatileCache&) = delete;
    ~VolatileCache();

    // `length` bytes went to the backing file `id` at `offset` through the open `fd`. 0 or
    // the errno of keeping the file reachable, which the write must then report.
    int Written(int fd, FileId id, std::uint64_t offset, std::uint64_t length);
    void Flushed(FileId id);
    // The power cut: every byte written and not flushed reads as zeros from now on, in files
    // that have been renamed or deleted since as much as in the others. 0 or an errno.
    int Forget();

    std::size_t Files() const { return files_.size(); }
    std::uint64_t Bytes() const;

private:
    struct Unflushed {
        int held; // keeps the file reachable through renames and deletes
        DirtyRanges ranges;
    };
    std::map<FileId, Unflushed> files_;
};

} // namespace power
