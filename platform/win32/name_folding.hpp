#pragma once
// Names as the file system compares them.

#include <string>

namespace stashkit {

// A name in upper case by the invariant rule, as the file system folds names: what
// CompareStringOrdinal with its ignore-case flag takes for equal comes out the same.
std::wstring FoldName(const std::wstring& name);

} // namespace stashkit
