/*
 * Translates the report levels to and from the odd numbers the settings file stores.
 */
#include "settings/settings.hpp"

namespace stashkit {

ReportLevel ReportLevelFromNumber(int number) {
    switch (number) {
    case 1:
        return ReportLevel::ReportNone;
    case 3:
        return ReportLevel::ReportRstOnly;
    case 5:
        return ReportLevel::ReportQuilOnly;
    case 7:
        return ReportLevel::ReportAutoBuOnly;
    // Any other number, 9 included, reads as ReportAlways, so a missing or unknown value shows
    // everything.
    default:
        return ReportLevel::ReportAlways;
    }
}

int ReportLevelToNumber(ReportLevel level) {
    switch (level) {
    case ReportLevel::ReportNone:
        return 1;
    case ReportLevel::ReportRstOnly:
        return 3;
    case ReportLevel::ReportQuilOnly:
        return 5;
    case ReportLevel::ReportAutoBuOnly:
        return 7;
    case ReportLevel::ReportAlways:
        break;
    }
    return 9;
}

} // namespace stashkit
