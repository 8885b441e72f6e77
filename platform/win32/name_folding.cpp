/*
 * Folds a name to upper case by the invariant locale, so names that differ only in case give equal
 * keys.
 */
#include "platform/win32/name_folding.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

std::wstring FoldName(const std::wstring& name) {
    if (name.empty()) {
        return name;
    }
    const int length = static_cast<int>(name.size());
    std::wstring folded(name.size(), L'\0');
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(), length,
                                      folded.data(), length, nullptr, nullptr, 0);
    // A mapping that fails or returns a different length gives back the name unchanged, so the
    // result always has the input's length.
    return written == length ? folded : name;
}

} // namespace stashkit
