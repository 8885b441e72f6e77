// Built only by the layering check, which expects this include to fail: the settings library
// lies below the backup library and so must not reach its headers.
#include "backup/backup_store.hpp"
