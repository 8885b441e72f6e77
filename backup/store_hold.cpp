#include "backup/store_hold.hpp"

namespace stashkit {

StoreHold HoldStore(FileSystem& files, const std::string& storePath) {
    StoreHold hold;
    hold.lock = files.LockFolder(storePath);
    if (hold.lock != nullptr && files.FolderExists(storePath)) {
        hold.recovery = RecoverStore(files, storePath);
    }
    return hold;
}

} // namespace stashkit
