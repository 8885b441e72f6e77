// The in-memory file system does what the backup store relies on from Windows.

#include "tests/support/file_system_contract.hpp"
#include "tests/support/memory_file_system.hpp"

namespace stashkit::testing {
namespace {

// Adapts MemoryFileSystem to the world interface the contract suite is instantiated with: a root
// folder, writes with times, read-only flags, bytes that change while read, and paths held open.
struct MemoryWorld {
    MemoryFileSystem files;

    // The root folder must exist before the suite writes under it.
    MemoryWorld() { files.AddFolder(root()); }
    FileSystem& fs() { return files; }
    std::string root() const { return "C:\\Tools"; }
    void Write(const std::string& path, const std::string& bytes, PackedTime time) {
        files.AddFile(path, bytes, time);
    }
    void SetReadOnly(const std::string& path) { files.SetReadOnly(path); }
    bool IsReadOnly(const std::string& path) const { return files.IsReadOnly(path); }
    void ChangeWhileRead(const std::string& path, std::vector<std::string> changes) {
        files.changesWhileRead[path] = std::move(changes);
    }
    void Hold(const std::string& path) { files.heldOpen.insert(path); }
    // Releases every held path at once.
    void LetGo() { files.heldOpen.clear(); }
};

// Runs each contract test against the in-memory file system.
INSTANTIATE_TYPED_TEST_SUITE_P(InMemory, FileSystemContract, MemoryWorld);

} // namespace
} // namespace stashkit::testing
