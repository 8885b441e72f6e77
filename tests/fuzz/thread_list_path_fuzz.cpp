// The thread-list path and the backup file name: a row whose Server and Folder are accepted as
// path fields names exactly one thread list, inside its own two folders below the log folder,
// and exactly one backup file inside a generation folder.

#include "backup/backup_store.hpp"
#include "boards/thread_list_path.hpp"
#include "platform/sjis_path.hpp"
#include "tests/fuzz/fuzz_check.hpp"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stashkit;
    FuzzedDataProvider input(data, size);
    // As the settings loader leaves it.
    const std::string logDir =
        ExcludeTrailingBackslash(WithoutUnpairedLeadByte(input.ConsumeRandomLengthString(64)));
    BoardRow row;
    row.Server = input.ConsumeRandomLengthString(32);
    row.Folder = input.ConsumeRemainingBytesAsString();
    row.HasLocation = IsSafePathField(row.Server) && IsSafePathField(row.Folder);

    const std::optional<std::string> path = ThreadListPath(row, logDir);
    FUZZ_CHECK(path.has_value() == row.HasLocation);
    if (!path) {
        return 0;
    }
    FUZZ_CHECK(ExtractFileName(*path) == "subject.txt");
    const std::string boardFolder = ExtractFileDir(*path);
    FUZZ_CHECK(ExtractFileName(boardFolder) == row.Folder);
    const std::string serverFolder = ExtractFileDir(boardFolder);
    FUZZ_CHECK(ExtractFileName(serverFolder) == row.Server);
    // Below the log folder, and no further down than the server's folder.
    FUZZ_CHECK(path->compare(0, logDir.size(), logDir) == 0);
    const std::string rest = serverFolder.substr(logDir.size());
    FUZZ_CHECK(rest == row.Server || rest == "\\" + row.Server);

    // Its backup file is exactly one name inside a generation folder.
    const std::optional<std::string> name = BackupFileName(row);
    FUZZ_CHECK(name.has_value());
    const std::string generation = "C:\\Stashkit\\backup\\001";
    const std::string backup = BackupFilePath(generation, *name);
    FUZZ_CHECK(ExtractFileDir(backup) == generation);
    FUZZ_CHECK(ExtractFileName(backup) == *name);
    FUZZ_CHECK(name->size() > 4 && name->substr(name->size() - 4) == ".txt");
    return 0;
}
