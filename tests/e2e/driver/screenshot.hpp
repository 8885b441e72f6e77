#pragma once
// A picture of a window as it stands on the screen, for a person to look at after the run.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

namespace e2e {

// Copies the screen area of `window` (frame included) into a 24-bit BMP file; false when the
// screen could not be read or the file not written.
bool SaveScreenshot(HWND window, const std::filesystem::path& bmp);

// The screen's pixels under `area` of `window`'s client area, row by row (BGRX bytes); empty
// when the screen could not be read. Two areas that look alike compare equal.
std::string ScreenPixels(HWND window, RECT area);

// Pixels of `control`'s client area on the screen whose red, green and blue `match` picks.
int PixelsWhere(HWND control, const std::function<bool(int, int, int)>& match);

// Dark pixels of a control's caption. Wine answers WM_GETFONT from another process with
// nothing, so bold type is told from the screen: it leaves well over the ink of regular type.
int CaptionInk(HWND control);

} // namespace e2e
