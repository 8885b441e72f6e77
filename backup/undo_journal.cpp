#include "backup/undo_journal.hpp"

#include "backup/info_file.hpp"
#include "platform/sjis_path.hpp"

#include <optional>
#include <set>

namespace stashkit {

namespace {

constexpr const char* kManifestName = "journal.txt";

std::string KeptName(std::size_t entry, const char* extension) {
    std::string number = std::to_string(entry + 1);
    if (number.size() < 4) {
        number.insert(0, 4 - number.size(), '0');
    }
    return number + extension;
}

std::string ManifestIn(const std::string& folder) {
    return JoinPath(folder, kManifestName);
}

FileRecord RecordOf(const ReadResult& read) {
    return FileRecord{true, read.bytes.size(), read.stamp.lastWrite, ContentHash(read.bytes)};
}

// The restore knows what it wrote by its bytes; the time a volume keeps may differ from the
// one it was given, and a list is often saved again with the same bytes.
bool SameBytes(const FileRecord& a, const FileRecord& b) {
    return a.exists == b.exists && (!a.exists || (a.size == b.size && a.hash == b.hash));
}

// Empties `folder`, its manifest first, and removes it when asked.
SystemError ClearFolder(FileSystem& files, const std::string& folder, bool removeFolder) {
    // Without its manifest the folder holds nothing to undo, however far the rest got.
    const std::string manifest = ManifestIn(folder);
    if (files.FileExists(manifest)) {
        if (const SystemError error = files.EraseFile(manifest); error != 0) {
            return error;
        }
    }
    for (const FolderEntry& entry : files.ListFolder(folder)) {
        if (entry.isFolder) {
            continue;
        }
        if (const SystemError error = files.EraseFile(JoinPath(folder, entry.name)); error != 0) {
            return error;
        }
    }
    return removeFolder ? files.RemoveFolder(folder) : 0;
}

// Where one of the files of an entry stands now.
enum class Found {
    Before,     // as the restore found it
    Restored,   // as the restore wrote it
    Other,      // neither: someone wrote it since
    Unreadable, // it cannot be told now
};

// Where a file stands that could not be read whole, or nothing when its bytes must tell.
std::optional<Found> FoundUnread(const ReadResult& now, const FileRecord& before) {
    switch (now.status) {
    case ReadResult::Status::Missing:
        return before.exists ? Found::Other : Found::Before;
    case ReadResult::Status::CannotOpen:
        return Found::Unreadable;
    case ReadResult::Status::Changing: // someone is writing it now
        return Found::Other;
    case ReadResult::Status::Ok:
        break;
    }
    return std::nullopt;
}

Found ListFound(FileSystem& files, const UndoEntry& entry) {
    const ReadResult now = files.ReadFile(entry.list);
    if (const std::optional<Found> unread = FoundUnread(now, entry.listBefore)) {
        return *unread;
    }
    // A restore of a list's own bytes is told as restored, so that its time goes back too.
    const FileRecord record = RecordOf(now);
    if (SameBytes(record, entry.listRestored)) {
        return Found::Restored;
    }
    return SameBytes(record, entry.listBefore) ? Found::Before : Found::Other;
}

// The restore rewrites an info file at the moment it writes, so only its bytes tell.
Found InfoFound(FileSystem& files, const UndoEntry& entry) {
    const ReadResult now = files.ReadFile(InfoFileOf(entry.list));
    if (const std::optional<Found> unread = FoundUnread(now, entry.infoBefore)) {
        return *unread;
    }
    const FileRecord record = RecordOf(now);
    if (SameBytes(record, entry.infoBefore)) {
        return Found::Before;
    }
    const bool restored = entry.infoRestored && SameBytes(record, *entry.infoRestored);
    return restored ? Found::Restored : Found::Other;
}

// Puts the kept copy back in the place of `target`, its time and all, or removes `target`
// when there was none before.
SystemError PutBackFile(FileSystem& files, const FileRecord& before, const std::string& kept,
                        const std::string& target) {
    return before.exists ? files.ReplaceWithCopy(kept, target) : files.EraseFile(target);
}

// True when `path` is not there (any more).
bool RemoveIfThere(FileSystem& files, const std::string& path) {
    return !files.FileExists(path) || files.EraseFile(path) == 0;
}

// A list whose info file the killed restore never reached goes back to what it was, so that
// the two always belong together. True when nothing is left half done.
bool SettleHalfRestoredLists(FileSystem& files, const BackupStore& store,
                             const UndoManifest& manifest) {
    bool settled = true;
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const UndoEntry& entry = manifest.entries[i];
        if (!entry.infoRestored) {
            continue; // the restore leaves this info file as it is
        }
        const Found list = ListFound(files, entry);
        const Found info = list == Found::Restored ? InfoFound(files, entry) : Found::Other;
        const bool halfDone = list == Found::Restored && info == Found::Before;
        const bool putBack = halfDone && PutBackFile(files, entry.listBefore,
                                                     KeptListPath(store, i), entry.list) == 0;
        if (list == Found::Unreadable || info == Found::Unreadable || (halfDone && !putBack)) {
            settled = false;
        }
    }
    return settled;
}

// The undo folder's manifest for the settling: nothing when it cannot be read now; an empty
// one when it never reached the disk whole.
std::optional<UndoManifest> ManifestToSettle(FileSystem& files, const BackupStore& store) {
    const ReadResult read = files.ReadFile(JoinPath(store.Undo(), kManifestName));
    if (read.status == ReadResult::Status::Missing) {
        return UndoManifest();
    }
    if (read.status != ReadResult::Status::Ok) {
        return std::nullopt;
    }
    return ParseManifest(read.bytes).value_or(UndoManifest());
}

// True when a restore under way has replaced none of its lists yet.
bool NoneReplaced(FileSystem& files, const UndoManifest& manifest) {
    if (manifest.state != UndoManifest::State::Restoring) {
        return false;
    }
    for (const UndoEntry& entry : manifest.entries) {
        if (ListFound(files, entry) != Found::Before) {
            return false;
        }
    }
    return true;
}

// The temporaries that writes of the manifest's lists and info files left; true when none is
// left.
bool RemoveTemporaries(FileSystem& files, const UndoManifest& manifest) {
    bool removed = true;
    for (const UndoEntry& entry : manifest.entries) {
        removed = RemoveIfThere(files, entry.list + kReplaceTempSuffix) && removed;
        removed = RemoveIfThere(files, InfoFileOf(entry.list) + kReplaceTempSuffix) && removed;
    }
    return removed;
}

// A restore killed around its first list left the undo before it set aside: it comes back
// unless that list was replaced. False when that cannot be settled now.
bool SettleOldUndo(FileSystem& files, const BackupStore& store) {
    if (!files.FolderExists(store.OldUndo())) {
        return true;
    }
    if (files.FolderExists(store.Undo())) {
        const std::optional<UndoManifest> next = ManifestToSettle(files, store);
        if (!next) {
            return false;
        }
        if (!RemoveTemporaries(files, *next)) {
            return false;
        }
        // Its first list replaced without its info file goes back first, as it would anyway.
        if (!NoneReplaced(files, *next) &&
            (!SettleHalfRestoredLists(files, store, *next) || !NoneReplaced(files, *next))) {
            ClearFolder(files, store.OldUndo(), /*removeFolder=*/true);
            return true;
        }
        if (ClearFolder(files, store.Undo(), /*removeFolder=*/true) != 0) {
            return false;
        }
    }
    return files.RenameFolder(store.OldUndo(), store.Undo()) == 0;
}

} // namespace

std::string UndoManifestPath(const BackupStore& store) {
    return JoinPath(store.Undo(), kManifestName);
}

std::string KeptListPath(const BackupStore& store, std::size_t entry) {
    return JoinPath(store.Undo(), KeptName(entry, ".txt"));
}

std::string KeptInfoPath(const BackupStore& store, std::size_t entry) {
    return JoinPath(store.Undo(), KeptName(entry, ".inf"));
}

std::string InfoFileOf(const std::string& threadList) {
    return ChangeFileExt(threadList, ".inf");
}

bool HasUndo(FileSystem& files, const BackupStore& store) {
    return files.FileExists(UndoManifestPath(store));
}

UndoJournal ReadUndoJournal(FileSystem& files, const BackupStore& store) {
    const ReadResult read = files.ReadFile(UndoManifestPath(store));
    UndoJournal journal;
    if (read.status == ReadResult::Status::CannotOpen) {
        journal.status = UndoJournal::Status::Unreadable;
    } else if (read.status == ReadResult::Status::Ok) {
        if (std::optional<UndoManifest> manifest = ParseManifest(read.bytes)) {
            journal.status = UndoJournal::Status::Whole;
            journal.manifest = std::move(*manifest);
        }
    }
    return journal;
}

SystemError WriteUndoJournal(FileSystem& files, const BackupStore& store,
                             const UndoManifest& manifest) {
    return files.ReplaceFile(UndoManifestPath(store), ManifestText(manifest));
}

KeptForUndo KeepForUndo(FileSystem& files, DateFormats& formats, const BackupStore& store,
                        const std::vector<Replacement>& replacements, RunControl& control) {
    KeptForUndo result;
    const std::string& folder = store.NextUndo();
    // What a restore killed while keeping left is of no use to anyone.
    if ((files.FolderExists(folder) && ClearFolder(files, folder, /*removeFolder=*/false) != 0) ||
        (!files.FolderExists(folder) && files.CreateFolder(folder) != 0)) {
        result.failed = folder;
        return result;
    }
    UndoManifest& manifest = result.manifest;
    const auto keepIn = [&](const ReadResult& read, const char* extension,
                            std::size_t index) -> std::optional<std::string> {
        const std::string copy = JoinPath(folder, KeptName(index, extension));
        if (files.WriteFlushedCopy(copy, read.bytes, read.stamp.lastWrite) != 0) {
            return copy;
        }
        return std::nullopt;
    };
    const auto keep = [&](const Replacement& replacement) -> std::optional<std::string> {
        const std::size_t index = manifest.entries.size();
        const ReadResult backup = files.ReadFile(replacement.backup);
        if (backup.status != ReadResult::Status::Ok) {
            return replacement.backup;
        }
        const ReadResult list = files.ReadFile(replacement.list);
        if (list.status == ReadResult::Status::CannotOpen) {
            return replacement.list;
        }
        const std::string infoPath = InfoFileOf(replacement.list);
        const ReadResult info = files.ReadFile(infoPath);
        if (info.status == ReadResult::Status::CannotOpen) {
            return infoPath;
        }
        // Quillby is saving the board now: what it had before cannot be kept, so the board is
        // not written back. Taken for missing, the list would be deleted by the undo.
        if (list.status == ReadResult::Status::Changing ||
            info.status == ReadResult::Status::Changing) {
            result.changing.insert(files.NameKey(replacement.list));
            return std::nullopt;
        }
        UndoEntry entry;
        entry.list = replacement.list;
        entry.listRestored = RecordOf(backup);
        if (list.status == ReadResult::Status::Ok) {
            entry.listBefore = RecordOf(list);
            if (std::optional<std::string> failed = keepIn(list, ".txt", index)) {
                return failed;
            }
        }
        if (info.status == ReadResult::Status::Ok) {
            entry.infoBefore = RecordOf(info);
            if (std::optional<std::string> failed = keepIn(info, ".inf", index)) {
                return failed;
            }
            const BackdatedInfo backdated = BackdateInfoText(info.bytes, formats);
            if (backdated.outcome == BackdatedInfo::Outcome::Backdated) {
                entry.infoRestored =
                    FileRecord{true, backdated.text.size(), 0, ContentHash(backdated.text)};
            }
        }
        manifest.entries.push_back(std::move(entry));
        return std::nullopt;
    };
    control.EnterPhase(RunPhase::Preparing);
    // A board listed twice is one list: it is kept once.
    std::set<std::string> kept;
    std::optional<std::string>& failed = result.failed;
    const int total = static_cast<int>(replacements.size());
    for (int done = 0; done < total && !failed; ++done) {
        control.Progress(done, total);
        if (control.StopAsked()) {
            result.stopped = true;
            break;
        }
        const Replacement& replacement = replacements[static_cast<std::size_t>(done)];
        if (kept.insert(files.NameKey(replacement.list)).second) {
            failed = keep(replacement);
        }
    }
    if (!failed && !result.stopped) {
        control.Progress(total, total);
        if (files.ReplaceFile(ManifestIn(folder), ManifestText(manifest)) != 0) {
            failed = ManifestIn(folder);
        }
    }
    if (failed || result.stopped) {
        ClearFolder(files, folder, /*removeFolder=*/true);
    }
    return result;
}

SystemError TakeUndoPlace(FileSystem& files, const BackupStore& store) {
    // The undo before is set aside first, so that a failure can put it back as it was and a kill
    // leaves it for the next hold of the store to put back.
    const bool hadUndo = files.FolderExists(store.Undo());
    SystemError error = hadUndo ? files.RenameFolder(store.Undo(), store.OldUndo()) : 0;
    if (error == 0) {
        error = files.RenameFolder(store.NextUndo(), store.Undo());
        if (error != 0 && hadUndo) {
            files.RenameFolder(store.OldUndo(), store.Undo());
        }
    }
    if (error != 0) {
        DiscardKept(files, store);
    }
    return error;
}

void DropOldUndo(FileSystem& files, const BackupStore& store) {
    // Should this fail, the next hold of the store removes it.
    if (files.FolderExists(store.OldUndo())) {
        ClearFolder(files, store.OldUndo(), /*removeFolder=*/true);
    }
}

void DiscardKept(FileSystem& files, const BackupStore& store) {
    if (files.FolderExists(store.NextUndo())) {
        ClearFolder(files, store.NextUndo(), /*removeFolder=*/true);
    }
}

PutBack PutBackEntry(FileSystem& files, const BackupStore& store, const UndoManifest& manifest,
                     std::size_t index) {
    const UndoEntry& entry = manifest.entries.at(index);
    const Found list = ListFound(files, entry);
    const Found info = InfoFound(files, entry);
    if (list == Found::Unreadable || info == Found::Unreadable) {
        return PutBack::Failed;
    }
    if (list == Found::Other) {
        return PutBack::Changed;
    }
    // The list first: an info file moved back a year only makes Quillby read its list afresh,
    // whichever list it is, while the old info file over the restored list could make it
    // trust its cache instead.
    if (list == Found::Restored &&
        PutBackFile(files, entry.listBefore, KeptListPath(store, index), entry.list) != 0) {
        return PutBack::Failed;
    }
    // An info file Quillby wrote since is its own: it describes the list Quillby then had, and
    // at worst makes it read the list afresh.
    if (info == Found::Other) {
        return PutBack::InfoLeft;
    }
    if (info == Found::Restored && PutBackFile(files, entry.infoBefore, KeptInfoPath(store, index),
                                               InfoFileOf(entry.list)) != 0) {
        return PutBack::Failed;
    }
    return PutBack::Done;
}

UndoTally PutBackAll(FileSystem& files, const BackupStore& store, UndoManifest manifest,
                     RunControl& control) {
    UndoTally tally;
    tally.total = static_cast<int>(manifest.entries.size());
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        control.Progress(static_cast<int>(i), tally.total);
        switch (PutBackEntry(files, store, manifest, i)) {
        case PutBack::Done:
            break;
        case PutBack::Changed:
            ++tally.changed;
            break;
        case PutBack::InfoLeft:
            ++tally.infoLeft;
            break;
        case PutBack::Failed:
            ++tally.failed;
            break;
        }
    }
    control.Progress(tally.total, tally.total);
    if (tally.failed == 0) {
        ClearUndo(files, store, /*removeFolder=*/true);
    } else {
        manifest.state = UndoManifest::State::Restored;
        WriteUndoJournal(files, store, manifest);
    }
    return tally;
}

SystemError ClearUndo(FileSystem& files, const BackupStore& store, bool removeFolder) {
    return ClearFolder(files, store.Undo(), removeFolder);
}

void SettleUndoJournal(FileSystem& files, const BackupStore& store) {
    // What a restore kept without replacing anything goes.
    if (!SettleOldUndo(files, store)) {
        return;
    }
    DiscardKept(files, store);
    if (!files.FolderExists(store.Undo())) {
        return;
    }
    RemoveIfThere(files, UndoManifestPath(store) + kReplaceTempSuffix);
    const UndoJournal journal = ReadUndoJournal(files, store);
    if (journal.status == UndoJournal::Status::Unreadable) {
        return;
    }
    if (journal.status == UndoJournal::Status::None) {
        // The kept copies of a restore that never replaced a list.
        ClearUndo(files, store, /*removeFolder=*/true);
        return;
    }
    const UndoManifest& manifest = journal.manifest;
    // A restore or undo that ended left no temporary of its own: only a killed one did, and
    // then the manifest still says it was under way.
    if (manifest.state == UndoManifest::State::Restored) {
        return;
    }
    if (!RemoveTemporaries(files, manifest)) {
        return; // the manifest keeps naming them until they are gone
    }
    if (manifest.state == UndoManifest::State::Undoing) {
        UnwatchedRun unwatched;
        PutBackAll(files, store, manifest, unwatched);
    } else if (SettleHalfRestoredLists(files, store, manifest)) {
        UndoManifest restored = manifest;
        restored.state = UndoManifest::State::Restored;
        WriteUndoJournal(files, store, restored);
    }
}

} // namespace stashkit
