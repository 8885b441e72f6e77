#pragma once
// The lock that keeps a folder to one process at a time, named after what the folder is rather
// than how its path is spelt: a second program that reaches the folder through another drive
// letter mapped onto it, an 8.3 short name, a share or a path with ".." takes the same lock.

#include "platform/file_system.hpp"

#include <memory>
#include <string>

namespace stashkit {

// Holds `folder` (a path that need not exist), waiting up to `waitMs` for a process that holds
// it now; nothing when that one keeps it. The same thread may take it again without waiting.
std::unique_ptr<FolderLock> LockFolderByIdentity(const std::wstring& folder, unsigned long waitMs);

} // namespace stashkit
