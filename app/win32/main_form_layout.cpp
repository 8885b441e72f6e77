/*
 * Lays the main window's controls out from a fixed table of designed rectangles, scaled for the
 * display. The list grows with the client area on both axes, and every other control keeps its
 * designed left edge while moving down by however much the client has grown in height. Controls
 * that do not exist yet are skipped.
 */
#include "app/win32/main_form_layout.hpp"

#include "resources/resource_ids.h"

namespace stashkit {

namespace {

constexpr MainControlPlace kPlaces[] = {
    {IDC_LISTVIEW1, {8, 4, 474, 159}, Anchors::AllSides},
    {IDC_STATUS_CAPTION, {16, 177, 0, 0}, Anchors::LeftBottom},
    {IDC_STATUS_MARK, {46, 170, 22, 21}, Anchors::LeftBottom},
    {IDC_BOARD_COUNT, {84, 177, 0, 0}, Anchors::LeftBottom},
    {IDC_BTNBKUP, {252, 178, 99, 25}, Anchors::LeftBottom},
    {IDC_BTNREST, {368, 178, 83, 25}, Anchors::LeftBottom},
    // While a long run works, in place of the status mark, the count and the restore button.
    {IDC_RUN_TEXT, {16, 166, 229, 14}, Anchors::LeftBottom},
    {IDC_RUN_PROGRESS, {16, 183, 229, 16}, Anchors::LeftBottom},
    {IDC_BTNSTOP, {368, 178, 83, 25}, Anchors::LeftBottom},
};

} // namespace

void PlaceMainControls(HWND form, const DpiScale& scale) {
    RECT client;
    GetClientRect(form, &client);
    // How far the window has grown beyond its designed client size.
    const int grownX = client.right - scale(kMainClientWidth);
    const int grownY = client.bottom - scale(kMainClientHeight);

    for (const MainControlPlace& place : kPlaces) {
        HWND control = GetDlgItem(form, place.id);
        if (control == nullptr) {
            continue;
        }
        const int left = scale(place.rect.left);
        int top = scale(place.rect.top);
        int width = scale(place.rect.width);
        int height = scale(place.rect.height);
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        // Example at scale 1: with a client area 40 pixels taller than designed, the list's height
        // goes from 159 to 199 and the backup button's top from 178 to 218.
        if (place.anchors == Anchors::AllSides) {
            width += grownX;
            height += grownY;
        } else {
            top += grownY;
        }
        // A designed width of zero keeps the control's current size, as with the labels that size
        // themselves to their text.
        if (place.rect.width == 0) {
            flags |= SWP_NOSIZE;
        }
        // A client smaller than designed can drive the list's size below zero; it is held at zero.
        SetWindowPos(control, nullptr, left, top, width < 0 ? 0 : width, height < 0 ? 0 : height,
                     flags);
    }
}

HWND MainButtonOf(HWND form, MainButton button) {
    return GetDlgItem(form, button == MainButton::Backup ? IDC_BTNBKUP : IDC_BTNREST);
}

} // namespace stashkit
