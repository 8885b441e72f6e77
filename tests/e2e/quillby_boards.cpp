/*
 * Writes and dates the fixtures that the board-list tests compare against. WriteDatedFile takes a
 * local time to FILETIME and then to UTC. LastWriteShown takes the stored UTC back to local time
 * and formats it with ShownAs, so a date written by one reads back through the other in the list's
 * form. Catalogue lines are built field by field and written under a heading by WriteCatalogue.
 * The path helpers only join folders below the Quillby root or the backup store.
 */
#include "tests/e2e/quillby_boards.hpp"

#include "tests/e2e/driver/sjis_text.hpp"

#include <cstdio>
#include <initializer_list>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

namespace {

constexpr long long kTicksPerSecond = 10'000'000; // FILETIME counts 100 ns

// Joins the two halves of a FILETIME, so its 100 ns ticks can be changed as one 64-bit number.
ULARGE_INTEGER Ticks(const FILETIME& time) {
    ULARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    return ticks;
}

} // namespace

// Fields that are not given stay zero, milliseconds included.
SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

// Clearing the low bit of the seconds puts now on the two-second grid: 12:00:07 becomes 12:00:06.
// Going back 5 minutes subtracts 5*60*10,000,000 = 3,000,000,000 ticks, more than 32 bits can
// hold, hence the 64-bit arithmetic.
SYSTEMTIME MinutesAgo(long long minutes) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    now.wMilliseconds = 0;
    now.wSecond = static_cast<WORD>(now.wSecond & ~1);
    FILETIME asFileTime{};
    SystemTimeToFileTime(&now, &asFileTime);
    ULARGE_INTEGER ticks = Ticks(asFileTime);
    ticks.QuadPart -= static_cast<ULONGLONG>(minutes * 60 * kTicksPerSecond);
    asFileTime.dwLowDateTime = ticks.LowPart;
    asFileTime.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME then{};
    FileTimeToSystemTime(&asFileTime, &then);
    return then;
}

// An exact midnight drops the time part: 2024/05/01 0:00:00 shows as "2024/05/01", while 12:00:00
// shows as "2024/05/01 12:00:00", the hour not padded.
std::string ShownAs(const SYSTEMTIME& t) {
    char text[32];
    if (t.wHour == 0 && t.wMinute == 0 && t.wSecond == 0) {
        std::snprintf(text, sizeof text, "%04u/%02u/%02u", t.wYear, t.wMonth, t.wDay);
    } else {
        std::snprintf(text, sizeof text, "%04u/%02u/%02u %u:%02u:%02u", t.wYear, t.wMonth, t.wDay,
                      t.wHour, t.wMinute, t.wSecond);
    }
    return text;
}

std::string LastWriteShown(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FILETIME local{};
    SYSTEMTIME time{};
    // A missing file, a folder of that name, or a failed conversion all give "(missing)"; the time
    // becomes local before it is split into fields.
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
        !FileTimeToSystemTime(&local, &time)) {
        return "(missing)";
    }
    return ShownAs(time);
}

void WriteDatedFile(const fs::path& file, const SYSTEMTIME& local, const std::string& bytes) {
    WriteBytes(file, bytes);
    FILETIME localTime{};
    FILETIME utc{};
    // SetFileTime stores UTC, so the local time is converted first; a date that
    // SystemTimeToFileTime rejects throws.
    if (!SystemTimeToFileTime(&local, &localTime) || !LocalFileTimeToFileTime(&localTime, &utc)) {
        throw std::runtime_error("not a date: " + ShownAs(local));
    }
    // Write-attributes access is enough to set times; only the last-write time is passed, so the
    // creation and access times stay.
    HANDLE handle = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool dated =
        handle != INVALID_HANDLE_VALUE && SetFileTime(handle, nullptr, nullptr, &utc);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    if (!dated) {
        throw std::runtime_error("cannot date " + SjisToUtf8(ToSjis(file.wstring())));
    }
}

// std::filesystem::remove returns false for a missing file instead of throwing, so a second call
// does no harm.
void LeaveHostEndUnjudged(const QuillbyFolder& quillby) {
    std::filesystem::remove(quillby.root / L"config" / L"ngword.bak");
}

void EndQuillbyAbnormally(const QuillbyFolder& quillby) {
    const fs::path config = quillby.root / L"config";
    const fs::path reference = config / L"ngword.bak";
    // Each file is read and written back unchanged, because WriteDatedFile rewrites it before
    // dating it. The reference gets 12:00:00 and the five candidates 11:00:00.
    WriteDatedFile(reference, LocalTime(2024, 5, 1, 12), ReadBytes(reference));
    for (const wchar_t* name :
         {L"board.machi", L"board.mega", L"board.shita", L"board.2ch", L"handle.ini"}) {
        WriteDatedFile(config / name, LocalTime(2024, 5, 1, 11), ReadBytes(config / name));
    }
    // board.usr gets 12:00:01, one second after the reference.
    WriteDatedFile(config / L"board.usr", LocalTime(2024, 5, 1, 12, 0, 1), "");
    fs::remove(config / L"qlb.bak");
    fs::remove(config / L"qlb.fav");
    // A folder named qlb.fav takes the place of the candidate file.
    fs::create_directory(config / L"qlb.fav");
}

// Fields are tab-separated; name, server and folder land at 2, 7 and 8, counting from zero.
std::string Line2ch(const std::string& name, const std::string& server, const std::string& folder) {
    return "2ch\t1\t" + name + "\t0\t0\t1\thttp:\t" + server + "\t" + folder + "\t0\t0\t-";
}

std::string LineMachi16(const std::string& name, const std::string& server,
                        const std::string& folder, const std::string& sub) {
    return "machi\t1\t" + name + "\t0\t0\t0\t0\thttp:\t" + server + "\t" + folder + "\t" + sub +
           "\t0\t0\t0\t0\t0";
}

std::string LineMachi14(const std::string& name, const std::string& server,
                        const std::string& folder) {
    return "machi\t2\t" + name + "\t0\t0\t0\thttp:\t" + server + "\t" + folder + "\t0\t0\t0\t0\t0";
}

// The same layout that ConfigLines gives AddQuillby: a "; kind" heading, then each line with CR
// LF.
void WriteCatalogue(const QuillbyFolder& quillby, const std::string& kind,
                    const std::vector<std::string>& lines) {
    std::string text = "; " + kind + "\r\n";
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    WriteBytes(quillby.root / L"config" / ToWide("board." + kind), text);
}

fs::path ThreadList(const QuillbyFolder& quillby, const std::string& folderBelowLog) {
    return quillby.root / L"log" / ToWide(folderBelowLog) / L"subject.txt";
}

fs::path InfoFile(const QuillbyFolder& quillby, const std::string& folderBelowLog) {
    return quillby.root / L"log" / ToWide(folderBelowLog) / L"subject.inf";
}

// Only single-digit generations give a 00N folder name, as Generation builds it.
fs::path BackupCopy(const ProgramFolder& program, int generation, const std::string& fileName) {
    return program.Generation(generation) / ToWide(fileName);
}

} // namespace e2e
