// A store on a volume that keeps file times coarser than the lists' (FAT32 in 2-second steps,
// exFAT in 10 ms, ext2 in whole seconds), or that does not know its own size: a backup with
// nothing new still adds no generation, and free room it cannot tell stops nothing.

#include "platform/file_time.hpp"
#include "tests/support/store_world.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace stashkit {
namespace {

using namespace stashkit::testing::store_world;
using Keeping = MemoryFileSystem::TimeKeeping;
using Outcome = BackupRunResult::Outcome;

constexpr std::uint64_t kSecond = kFileTimeTicksPerSecond;
constexpr std::uint64_t kMs = kSecond / 1000;
// 2026-12-17 08:00:00 as a last-write time; only differences matter.
const std::uint64_t kEight = MemoryFileSystem::LastWriteOf(Packed(2026, 12, 17, 8), 0);

// A list's time against the time its copy shows on each kind of volume, both ways round.
TEST(FileTimeTest, TimesAgreeWithinOneTwoSecondStepOfAnyVolume) {
    const struct {
        const char* pair;
        std::uint64_t list;
        std::uint64_t copy;
        bool same;
    } cases[] = {
        {"NTFS to NTFS", kEight + 1234567, kEight + 1234567, true},
        {"NTFS to FAT32, rounded up from a fraction", kEight + 500 * kMs, kEight + 2 * kSecond,
         true},
        {"NTFS to FAT32, rounded up from an odd second", kEight + kSecond, kEight + 2 * kSecond,
         true},
        {"NTFS to FAT32, rounded up from just past it", kEight + 1, kEight + 2 * kSecond, true},
        {"NTFS to FAT32, cut down as other systems write it", kEight + 1999 * kMs, kEight, true},
        {"NTFS to FAT32, already even", kEight + 4 * kSecond, kEight + 4 * kSecond, true},
        {"NTFS to exFAT", kEight + 123 * kMs + 4567, kEight + 120 * kMs, true},
        {"NTFS to ext2", kEight + 3 * kSecond + 700 * kMs, kEight + 3 * kSecond, true},
        {"FAT32 to NTFS", kEight + 2 * kSecond, kEight + 2 * kSecond, true},
        {"exFAT to FAT32", kEight + 10 * kMs, kEight + 2 * kSecond, true},
        {"saved again one odd second later", kEight, kEight + 3 * kSecond, false},
        {"saved again one step later", kEight, kEight + 2 * kSecond, false},
        {"saved again a moment short of one step later", kEight, kEight + 2 * kSecond - 1, true},
        {"saved a minute earlier", kEight + 60 * kSecond, kEight, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        EXPECT_EQ(SameFileTime(c.list, c.copy), c.same);
        EXPECT_EQ(SameFileTime(c.copy, c.list), c.same) << "either way round";
    }
}

// The in-memory volumes keep a time as the real ones do, so the runs below meet what a user
// meets.
TEST(FileTimeTest, TheTestVolumesKeepTimesAsTheRealOnes) {
    const struct {
        Keeping keeping;
        std::uint32_t fraction; // past 08:00:00
        std::uint32_t kept;
    } cases[] = {
        {Keeping::Exact, 12345678, 12345678},
        {Keeping::TenMs, 12345678, 12300000},
        {Keeping::WholeSeconds, 15000000, 10000000},
        {Keeping::TwoSeconds, 1, 20000000},
        {Keeping::TwoSeconds, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        MemoryFileSystem files;
        files.AddFolder("D:\\store");
        files.timeKeeping["D:\\store"] = c.keeping;
        ASSERT_EQ(files.WriteFlushedCopy("D:\\store\\list.txt", "x", kEight + c.fraction), 0u);
        EXPECT_EQ(files.Stamp("D:\\store\\list.txt")->lastWrite, kEight + c.kept);
    }
}

// Lists saved at times with fractions of a second, on odd seconds too.
void ListsWithFractions(World& world) {
    const std::uint32_t fractions[] = {1, 10000000, 12345678, 19999999};
    for (std::size_t i = 0; i < kBoards.size(); ++i) {
        world.files.SetFraction(ThreadList(kBoards[i]), fractions[i]);
    }
}

TEST(CoarseVolumeTest, RunsWithNothingNewAddNoGenerationOnAnyVolume) {
    const struct {
        const char* volume;
        Keeping keeping;
        bool links;
    } volumes[] = {
        {"NTFS", Keeping::Exact, true},
        {"FAT32", Keeping::TwoSeconds, false},
        {"exFAT", Keeping::TenMs, false},
        {"ext2 with small inodes", Keeping::WholeSeconds, true},
    };
    for (const auto& volume : volumes) {
        SCOPED_TRACE(volume.volume);
        World world;
        world.ThreeGenerations();
        world.files.timeKeeping[kStore] = volume.keeping;
        world.files.refuseLinks = !volume.links;
        ListsWithFractions(world);
        ASSERT_EQ(world.Run().outcome, Outcome::Rotated);
        const Generation newest = world.In(1);
        for (int run = 0; run < 2; ++run) {
            const BackupRunResult again = world.Run();
            EXPECT_EQ(again.outcome, Outcome::Unchanged);
            EXPECT_EQ(again.errors, 0);
        }
        EXPECT_EQ(world.In(1), newest);
        EXPECT_EQ(world.In(2), kG1) << "kept";
        EXPECT_EQ(world.In(3), kG2) << "kept";

        // A list saved again within the same step with other bytes of the same size is new.
        world.files.WriteInPlace(ThreadList("b"), "NOW b");
        EXPECT_EQ(world.Run().outcome, Outcome::Rotated);
        EXPECT_EQ(world.In(1).at("b.txt"), "NOW b");
        EXPECT_EQ(world.In(2), newest);
    }
}

// A driver that gives the volume's size as 0 (and its free bytes as 0) does not know them: the
// backup goes ahead, and a volume that then turns out full still costs no generation.
TEST(CoarseVolumeTest, AVolumeOfSizeZeroIsOfUnknownRoom) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full after all" : "almost empty");
        World world;
        world.ThreeGenerations();
        world.files.sizeUnknown = true;
        if (full) {
            world.files.capacity = world.files.UsedBytes() + 5;
        }
        const BackupRunResult result = world.Run();
        if (full) {
            EXPECT_EQ(result.outcome, Outcome::DiskFull);
            EXPECT_EQ(world.In(1), kG1);
            EXPECT_EQ(world.In(2), kG2);
            EXPECT_EQ(world.In(3), kG3);
        } else {
            EXPECT_EQ(result.outcome, Outcome::Rotated);
            EXPECT_EQ(world.In(1), kNew);
        }
        world.ExpectOnlyGenerations();
    }
}

} // namespace
} // namespace stashkit
