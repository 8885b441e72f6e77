#include "platform/win32/encoding.hpp"

#include "platform/win32/win32_api.hpp"

namespace stashkit {

namespace {
constexpr UINT kShiftJis = 932;
}

std::wstring ToWide(std::string_view sjis) {
    if (sjis.empty()) {
        return {};
    }
    // No byte sequence gives more UTF-16 units than it has bytes, so one call does: a path
    // converts for every file the program looks at, ten thousand in a reload.
    const int size = static_cast<int>(sjis.size());
    std::wstring wide(sjis.size(), L'\0');
    const int length = MultiByteToWideChar(kShiftJis, 0, sjis.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

std::string ToSjis(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(kShiftJis, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string sjis(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kShiftJis, 0, wide.data(), size, sjis.data(), length, nullptr, nullptr);
    return sjis;
}

} // namespace stashkit
