// A change of scale as a window gets it: fonts made anew and handed to the controls that
// showed the old ones, a template's controls placed and sized from the layout they opened
// with, and the frame Windows suggests taken as it stands.

#include "platform/win32/dpi_change.hpp"
#include "platform/win32/template_layout.hpp"
#include "platform/win32/ui_font.hpp"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace stashkit {
namespace {

// A hidden top-level window of a system class with controls below it.
struct Form {
    HWND window = CreateWindowExW(0, WC_STATICW, L"form", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ~Form() { DestroyWindow(window); }

    HWND Add(const wchar_t* className, RECT at, DWORD style = 0) const {
        return CreateWindowExW(0, className, L"ラベル", WS_CHILD | WS_VISIBLE | style, at.left,
                               at.top, at.right - at.left, at.bottom - at.top, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
};

HFONT FontOf(HWND control) {
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

LONG HeightOf(HFONT font) {
    LOGFONTW shape{};
    GetObjectW(font, sizeof(shape), &shape);
    return shape.lfHeight;
}

RECT PlaceIn(HWND form, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void ExpectRect(const RECT& expected, const RECT& actual) {
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.right, actual.right);
    EXPECT_EQ(expected.bottom, actual.bottom);
}

TEST(DpiChangeTest, AFontMadeAnewReachesEveryControlThatShowedTheOldOne) {
    Form form;
    ASSERT_NE(nullptr, form.window);
    UiFont font(kFormFace, 12, FontWeight::Normal, DpiScale(96));
    UiFont other(kFormFace, 21, FontWeight::Bold, DpiScale(96));
    EXPECT_EQ(-12, HeightOf(font.Handle()));
    HWND label = form.Add(WC_STATICW, {8, 8, 100, 24});
    HWND button = form.Add(WC_BUTTONW, {8, 40, 100, 64});
    HWND plain = form.Add(WC_STATICW, {8, 80, 100, 96}); // the system's font
    ApplyFont(label, font);
    ApplyFont(button, other);

    font.Rescale(DpiScale(144), form.window);
    EXPECT_EQ(-18, HeightOf(font.Handle()));
    EXPECT_EQ(font.Handle(), FontOf(label));
    EXPECT_EQ(other.Handle(), FontOf(button)) << "another font stays";
    EXPECT_EQ(nullptr, FontOf(plain));

    // Back at 96 DPI the design is met again, not a rounded copy of a copy.
    UiFont odd(kFormFace, 13, FontWeight::Normal, DpiScale(96));
    odd.Rescale(DpiScale(120));
    EXPECT_EQ(-16, HeightOf(odd.Handle())); // 16.25
    odd.Rescale(DpiScale(96));
    EXPECT_EQ(-13, HeightOf(odd.Handle()));
}

TEST(DpiChangeTest, ATemplatesControlsAreScaledFromTheLayoutTheyOpenedWith) {
    Form form;
    ASSERT_NE(nullptr, form.window);
    UiFont templateFont(kFormFace, 12, FontWeight::Normal, DpiScale(96));
    SendMessageW(form.window, WM_SETFONT, reinterpret_cast<WPARAM>(templateFont.Handle()), FALSE);
    HWND label = form.Add(WC_STATICW, {7, 7, 123, 15});
    HWND list = form.Add(WC_LISTBOXW, {7, 30, 123, 140}, WS_BORDER | LBS_NOINTEGRALHEIGHT);
    // A combo box's window is its closed box; the size it was given also set its drop.
    HWND drives = form.Add(WC_COMBOBOXW, {7, 150, 123, 250}, CBS_DROPDOWNLIST | WS_VSCROLL);
    for (HWND control : {label, list, drives}) {
        ApplyFont(control, templateFont);
    }
    RECT dropped{};
    SendMessageW(drives, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    const LONG dropHeight = dropped.bottom - dropped.top;
    const RECT closed = PlaceIn(form.window, drives);

    TemplateLayout layout(form.window, DpiScale(96));
    // Twice and back: each time from the layout as it opened.
    for (const int dpi : {120, 192, 96}) {
        SCOPED_TRACE(dpi);
        layout.Rescale(DpiScale(dpi));
        const auto scaled = [&](LONG value) { return MulDiv(value, dpi, 96); };
        ExpectRect({scaled(7), scaled(7), scaled(7) + scaled(116), scaled(7) + scaled(8)},
                   PlaceIn(form.window, label));
        ExpectRect({scaled(7), scaled(30), scaled(7) + scaled(116), scaled(30) + scaled(110)},
                   PlaceIn(form.window, list));
        const RECT box = PlaceIn(form.window, drives);
        EXPECT_EQ(scaled(closed.left), box.left);
        EXPECT_EQ(scaled(closed.top), box.top);
        EXPECT_EQ(scaled(closed.right - closed.left), box.right - box.left);
        SendMessageW(drives, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        EXPECT_GE(dropped.bottom - dropped.top, dropHeight) << "its list drops as far as before";

        const HFONT shown = FontOf(label);
        EXPECT_EQ(MulDiv(-12, dpi, 96), HeightOf(shown));
        EXPECT_EQ(shown, FontOf(list));
        EXPECT_EQ(shown, FontOf(drives));
    }
}

TEST(DpiChangeTest, TheSuggestedFrameIsTakenAsItStands) {
    Form form;
    ASSERT_NE(nullptr, form.window);
    RECT suggested{150, 120, 950, 720};
    TakeSuggestedFrame(form.window, reinterpret_cast<LPARAM>(&suggested));
    RECT frame{};
    GetWindowRect(form.window, &frame);
    ExpectRect(suggested, frame);
    EXPECT_EQ(144, ChangedScale(MAKEWPARAM(144, 144)).Dpi());
    EXPECT_EQ(60, ChangedScale(MAKEWPARAM(144, 144))(40));
}

} // namespace
} // namespace stashkit
