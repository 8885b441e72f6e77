#include "platform/win32/window_procedure.hpp"

#include "platform/win32/win32_message_boxes.hpp"

namespace stashkit {

void ReportFailure(const char* text) {
    Win32MessageBoxes boxes;
    ShowErrorReport(boxes, text);
}

} // namespace stashkit
