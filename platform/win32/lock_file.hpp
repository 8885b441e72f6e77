#pragma once
// A file that one process at a time holds open, deleted when it lets go: the lock that
// reaches other sessions and other computers, which see one volume but no mutex of ours.

#include "platform/file_system.hpp"

#include <memory>
#include <string>

namespace stashkit {

// Holds the file `path` open with no sharing, to be deleted when it closes, waiting up to
// `waitMs` for another holder to let go; nothing when it keeps it.
std::unique_ptr<FolderLock> HoldLockFileAt(const std::wstring& path, unsigned long waitMs);

} // namespace stashkit
