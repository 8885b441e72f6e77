#pragma once
// When two last-write times are one. Volumes keep a file's time in steps of their own: NTFS in
// 100 ns, exFAT in 10 ms, an ext2 volume in whole seconds, FAT32 in 2 s, which Windows rounds
// up and others round down. A copy written with its source's time therefore shows that time
// moved by up to one step of the copy's volume, in either direction.

#include <cstdint>

namespace stashkit {

// The unit of FileStamp::lastWrite: 100 ns, as Windows counts file times.
inline constexpr std::uint64_t kFileTimeTicksPerSecond = 10'000'000;
// The coarsest step any volume keeps a last-write time in, FAT's.
inline constexpr std::uint64_t kCoarsestFileTimeStep = 2 * kFileTimeTicksPerSecond;

// True when `a` and `b` lie less than one 2-second step apart: a file and a copy of it on any
// volume then have the same time, as the programs show and compare times.
constexpr bool SameFileTime(std::uint64_t a, std::uint64_t b) {
    return (a > b ? a - b : b - a) < kCoarsestFileTimeStep;
}

} // namespace stashkit
