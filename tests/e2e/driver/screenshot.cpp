/*
 * Copies screen areas into memory, either for a BMP file or for tests on pixel colours. CopyScreen
 * does all the GDI work: it blits the area into a compatible bitmap, then reads it back with
 * GetDIBits in the requested bit depth and row order. SaveScreenshot asks for 24-bit bottom-up
 * rows and writes the two BMP headers in front of them. ScreenPixels asks for 32-bit top-down rows
 * of a client-area rectangle, and PixelsWhere and CaptionInk count the pixels of those rows that a
 * colour test accepts.
 */
#include "tests/e2e/driver/screenshot.hpp"

#include <fstream>
#include <optional>

namespace e2e {

namespace {

// The pixels of a screen area as GetDIBits lays them out for `info`, whose size fields this
// fills in: rows padded to whole DWORDs, bottom-up unless `topDown`.
std::optional<std::string> CopyScreen(const RECT& area, WORD bitCount, bool topDown,
                                      BITMAPINFOHEADER& info) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // An empty or inverted area yields no pixels rather than a zero-sized bitmap.
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, picture);
    const bool copied =
        BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY) != 0;
    // The bitmap is taken back out of the memory DC before GetDIBits reads it, since GetDIBits
    // requires a bitmap that is not selected into a DC.
    SelectObject(memory, old);

    info = BITMAPINFOHEADER{};
    info.biSize = sizeof info;
    info.biWidth = width;
    // A negative height asks GetDIBits for the top row first.
    info.biHeight = topDown ? -height : height;
    info.biPlanes = 1;
    info.biBitCount = bitCount;
    info.biCompression = BI_RGB;
    // Each row is rounded up to a multiple of 4 bytes: a 101-pixel-wide row at 24 bits is 303
    // bytes, 303 + 3 = 306, and masking off the low two bits gives 304.
    const std::size_t stride =
        (static_cast<std::size_t>(width) * bitCount / 8 + 3) & ~std::size_t{3};
    std::string pixels(stride * static_cast<std::size_t>(height), '\0');
    // GetDIBits returns the number of rows it copied; anything short of the full height counts as
    // a failure.
    const bool read =
        copied && GetDIBits(memory, picture, 0, static_cast<UINT>(height), pixels.data(),
                            reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!read) {
        return std::nullopt;
    }
    return pixels;
}

} // namespace

bool SaveScreenshot(HWND window, const std::filesystem::path& bmp) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) {
        return false;
    }
    BITMAPINFOHEADER info{};
    // Bottom-up, as BMP files keep their rows.
    const std::optional<std::string> pixels = CopyScreen(frame, 24, false, info);
    if (!pixels) {
        return false;
    }

    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42; // "BM"
    // The pixels start right after the 14-byte file header and the 40-byte info header, at offset
    // 54.
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels->size());
    std::filesystem::create_directories(bmp.parent_path());
    std::ofstream out(bmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels->data(), static_cast<std::streamsize>(pixels->size()));
    // The stream's state after all three writes tells whether the file was opened and written.
    return static_cast<bool>(out);
}

std::string ScreenPixels(HWND window, RECT area) {
    // The rectangle is read as its two corner points and mapped from the window's client
    // coordinates to the screen.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    BITMAPINFOHEADER info{};
    return CopyScreen(area, 32, true, info).value_or(std::string());
}

int PixelsWhere(HWND control, const std::function<bool(int, int, int)>& match) {
    RECT client{};
    GetClientRect(control, &client);
    const std::string pixels = ScreenPixels(control, client);
    int count = 0;
    // Each 32-bit pixel is stored as blue, green, red, then an unused byte, so red is at i + 2 and
    // blue at i.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const auto channel = [&](std::size_t at) {
            return static_cast<int>(static_cast<unsigned char>(pixels[at]));
        };
        // An empty capture has no pixels, so the count is 0.
        count += match(channel(i + 2), channel(i + 1), channel(i)) ? 1 : 0;
    }
    return count;
}

int CaptionInk(HWND control) {
    // A pixel counts as ink only when all three channels are below 96, so it must be dark in every
    // channel, not merely in one.
    return PixelsWhere(control, [](int r, int g, int b) { return r < 96 && g < 96 && b < 96; });
}

} // namespace e2e
