/*
 * Converts Shift-JIS bytes to UTF-8 by way of UTF-16, and UTF-8 to UTF-16. Each conversion first
 * asks for the output length, then converts into a buffer of that size.
 */
#include "tests/e2e/driver/sjis_text.hpp"

#include <windows.h>

namespace e2e {

std::string SjisToUtf8(std::string_view sjis) {
    const std::wstring wide = ToWide(sjis);
    // Empty input returns at once, since the Windows converters fail on a zero length.
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

std::wstring Utf8ToWide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

} // namespace e2e
