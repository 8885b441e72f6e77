#pragma once
// The program-wide settings and the report levels.

#include "settings/age_filter.hpp"

#include <string>

namespace stashkit {

// Each level shows everything the levels below it show, and more.
enum class ReportLevel {
    ReportNone,
    ReportRstOnly,
    ReportQuilOnly,
    ReportAutoBuOnly,
    ReportAlways
};

// The file stores each level as the odd number that is also its menu accelerator digit.
ReportLevel ReportLevelFromNumber(int number);
int ReportLevelToNumber(ReportLevel level);

// Built-in values: what the program holds before the settings file is read, and wherever
// reading it stops early.
struct Settings {
    int StartDelay = 2;
    AgeFilterValue AgeFilter = AgeFilterValue::Hour1;
    ReportLevel Report = ReportLevel::ReportNone;
    bool AutoBackup = false;
    bool LaunchHost = false;
    bool ConfirmExit = false;
    std::string HostExePath = "C:\\Program Files\\Quillby\\Qlb.exe";
    std::string HostLogDir = "C:\\Program Files\\Quillby\\log";
};

// The main window's top-left corner in screen pixels.
struct WindowPos {
    int X = 192;
    int Y = 108;
};

} // namespace stashkit
