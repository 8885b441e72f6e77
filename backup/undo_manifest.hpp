#pragma once
// The manifest of the undo folder: which thread lists the last restore replaced, what each of
// them and its info file held before and what the restore put in their place, and how far the
// restore or its undo has come. Its last line carries a checksum of the lines before it, so a
// manifest that did not reach the disk whole is told from one that did.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stashkit {

// A 64-bit FNV-1a hash of `bytes`: enough to tell a file that someone rewrote from the one the
// restore wrote, where the size and time alone might agree by chance.
std::uint64_t ContentHash(std::string_view bytes);

// A file as the undo tells it apart from others: absent, or its size, last-write time (in the
// file system's own units) and content hash.
struct FileRecord {
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0;
    std::uint64_t hash = 0;

    friend bool operator==(const FileRecord&, const FileRecord&) = default;
};

// One thread list the restore replaces, with its info file beside it.
struct UndoEntry {
    std::string list;        // the thread list's path
    FileRecord listBefore;   // kept in the undo folder when it exists
    FileRecord listRestored; // the backup file the restore copies over it
    FileRecord infoBefore;   // kept in the undo folder when it exists
    // The info file as the restore rewrites it (its time is the moment of writing and is not
    // recorded); nothing when the restore leaves it as it was.
    std::optional<FileRecord> infoRestored;

    friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

struct UndoManifest {
    enum class State {
        Restoring, // everything is kept; the restore may have replaced any of the lists
        Restored,  // the restore ended: what it left is what the user got
        Undoing,   // an undo is putting the kept files back
    };
    State state = State::Restoring;
    std::vector<UndoEntry> entries;

    friend bool operator==(const UndoManifest&, const UndoManifest&) = default;
};

std::string ManifestText(const UndoManifest& manifest);
// Nothing for a text that is not a whole manifest of this form.
std::optional<UndoManifest> ParseManifest(std::string_view text);

} // namespace stashkit
