/*
 * Gives two driver-side figures for one Quillby folder: the timed steps of a reload, and the
 * memory that the catalogue's rows take. MeasureReloadPhases times the catalogue read, then the
 * thread-list times being dropped and read again over those same rows. CountRowMemory reads the
 * catalogue untimed and adds up the rows, their strings' heap text, and the sizes of the board
 * files on disk.
 */
#include "tests/bench/reload_phases.hpp"

#include "boards/board_catalogue.hpp"
#include "boards/board_list.hpp"
#include "platform/win32/encoding.hpp"
#include "platform/win32/win32_file_system.hpp"
#include "tests/bench/stopwatch.hpp"

namespace bench {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

std::string HostExe(const std::wstring& quillby) {
    return stashkit::ToSjis(quillby + L"\\Qlb.exe");
}

// The bytes a string takes from the heap beside its own object: none while its text fits the
// buffer inside it.
std::size_t HeapBytes(const std::string& text) {
    // A default string's capacity is its inner buffer. If that is 15, a string of capacity 15
    // counts 0 bytes, and one of capacity 40 counts 41, its terminator included.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

} // namespace

ReloadPhases MeasureReloadPhases(const std::wstring& quillby) {
    stashkit::Win32FileSystem files;
    stashkit::BoardRows rows;
    ReloadPhases phases;
    const Stopwatch catalogue;
    stashkit::ReadAllBoardFiles(files, HostExe(quillby), rows);
    phases.catalogueMs = catalogue.Milliseconds();
    const Stopwatch threadLists;
    // This step works on the rows read just before it, so the two steps must run in this order.
    stashkit::DropAndReadThreadListTimes(rows, files, stashkit::ToSjis(quillby + L"\\log"));
    phases.threadListMs = threadLists.Milliseconds();
    return phases;
}

RowMemory CountRowMemory(const std::wstring& quillby) {
    stashkit::Win32FileSystem files;
    stashkit::BoardRows rows;
    stashkit::ReadAllBoardFiles(files, HostExe(quillby), rows);
    RowMemory memory;
    memory.rowBytes = sizeof(stashkit::BoardRow);
    // This uses capacity, not size, so unused slots in the vector count too.
    memory.rowsMb = static_cast<double>(rows.capacity() * sizeof(stashkit::BoardRow)) / kMegabyte;
    std::size_t text = 0;
    for (const stashkit::BoardRow& row : rows) {
        text += HeapBytes(row.Name) + HeapBytes(row.Server) + HeapBytes(row.Folder);
    }
    memory.textMb = static_cast<double>(text) / kMegabyte;
    std::size_t catalogues = 0;
    for (const char* kind : {"2ch", "machi"}) {
        const auto stamp = files.Stamp(stashkit::ToSjis(quillby + L"\\config\\board.") + kind);
        // A board file that gets no stamp adds nothing.
        catalogues += stamp ? static_cast<std::size_t>(stamp->size) : 0;
    }
    memory.cataloguesMb = static_cast<double>(catalogues) / kMegabyte;
    return memory;
}

} // namespace bench
