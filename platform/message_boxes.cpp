/*
 * Shows a text, turned by ErrorReportText into the report, in an OK-only error box.
 */
#include "platform/message_boxes.hpp"

#include "platform/app_error.hpp"

namespace stashkit {

void ShowErrorReport(MessageBoxes& boxes, const std::string& text) {
    boxes.Show(ErrorReportText(text), kAppTitle, MsgButtons::Ok, MsgIcon::Error);
}

} // namespace stashkit
