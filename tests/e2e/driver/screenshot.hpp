#pragma once
// A picture of a window as it stands on the screen, for a person to look at after the run.

#include <windows.h>

#include <filesystem>
#include <string>

namespace e2e {

// Copies the screen area of `window` (frame included) into a 24-bit BMP file; false when the
// screen could not be read or the file not written.
bool SaveScreenshot(HWND window, const std::filesystem::path& bmp);

// The screen's pixels under `area` of `window`'s client area, row by row (BGRX bytes); empty
// when the screen could not be read. Two areas that look alike compare equal.
std::string ScreenPixels(HWND window, RECT area);

} // namespace e2e
