#pragma once
// Looking for a byte through whole files: the library's memchr goes one byte at a time under
// Wine, which adds a sixth to the read of every thread list.

#include <string_view>

namespace stashkit {

// True when `bytes` hold a NUL byte anywhere.
bool HoldsNulByte(std::string_view bytes);

} // namespace stashkit
