/*
 * Keeps one program-wide set of message boxes and hands each failure's text to ShowErrorReport
 * with them.
 */
#include "platform/win32/window_procedure.hpp"

#include "platform/win32/win32_message_boxes.hpp"

namespace stashkit {

Win32MessageBoxes& FailureReportBoxes() {
    // Built on first use; every caller shares it, so a main window set once applies to all
    // reports.
    static Win32MessageBoxes boxes;
    return boxes;
}

void ReportFailure(const char* text) {
    ShowErrorReport(FailureReportBoxes(), text);
}

} // namespace stashkit
