#pragma once
// Board-list fixtures: catalogue lines of the shapes Stashkit reads, and thread lists and
// backup copies whose last-write times the test chooses. Texts are Shift-JIS.

#include "tests/e2e/program_folder.hpp"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// A local date and time; file dates hold seconds in steps of two.
SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0,
                     WORD second = 0);
// The local time now, on the two-second grid, `minutes` back.
SYSTEMTIME MinutesAgo(long long minutes);
// The list's text for a time: yyyy/MM/dd, then H:mm:ss unless it is midnight.
std::string ShownAs(const SYSTEMTIME& local);

// The file's last-write time as ShownAs gives it, or "(missing)" when there is no such file.
std::string LastWriteShown(const std::filesystem::path& file);

// Writes `file` (folders included) and gives it the last-write time `local`.
void WriteDatedFile(const std::filesystem::path& file, const SYSTEMTIME& local,
                    const std::string& bytes = "1700000000.dat<>test (1)\n");

// Removes Quillby's reference file, so that its last end stays unjudged and Stashkit's
// start-up timer does nothing of its own: the list and the store stay as each test makes them.
void LeaveHostEndUnjudged(const QuillbyFolder& quillby);
// Dates Quillby's config folder as an abnormal end leaves it: no candidate file is later than
// the reference file. One is a second later within the same two-second step, one is missing
// and one is a new folder of a candidate's name. Call it after the catalogue is written, as
// writing it makes board.2ch or board.machi new again.
void EndQuillbyAbnormally(const QuillbyFolder& quillby);

// One line of config\board.2ch: 12 fields, name, server and folder at 2, 7 and 8.
std::string Line2ch(const std::string& name, const std::string& server, const std::string& folder);
// One line of config\board.machi with 16 fields: the board lies in server\folder\sub.
std::string LineMachi16(const std::string& name, const std::string& server,
                        const std::string& folder, const std::string& sub);
// One line of config\board.machi with 14 fields.
std::string LineMachi14(const std::string& name, const std::string& server,
                        const std::string& folder);

// Replaces config\board.<kind> by a heading and `lines`, CR LF after each.
void WriteCatalogue(const QuillbyFolder& quillby, const std::string& kind,
                    const std::vector<std::string>& lines);
// log\<folderBelowLog>\subject.txt, "\" between the levels of `folderBelowLog`.
std::filesystem::path ThreadList(const QuillbyFolder& quillby, const std::string& folderBelowLog);
// log\<folderBelowLog>\subject.inf, the board's info file beside its thread list.
std::filesystem::path InfoFile(const QuillbyFolder& quillby, const std::string& folderBelowLog);
// backup\00<generation>\<fileName>
std::filesystem::path BackupCopy(const ProgramFolder& program, int generation,
                                 const std::string& fileName);

} // namespace e2e
