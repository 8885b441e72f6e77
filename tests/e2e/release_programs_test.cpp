// The programs carry the versions their one source names, and a manifest: whether built here or
// unpacked from the release.

#include "resources/version.h"
#include "tests/e2e/driver/sjis_text.hpp"
#include "tests/e2e/program_folder.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Each version is held as four 16-bit parts, most significant first, to compare with the macro
// lists; the strings are held in Shift-JIS.
struct VersionBlock {
    std::vector<WORD> fileVersion;
    std::vector<WORD> productVersion;
    std::string fileVersionText;
    std::string productVersionText;
};

// Reads the whole version resource, then its fixed part at "\". Returns nullopt when the program
// has no version resource, or when the resource or its fixed part cannot be read.
std::optional<VersionBlock> ReadVersionBlock(const std::filesystem::path& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(program.c_str(), 0, size, data.data())) {
        return std::nullopt;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        return std::nullopt;
    }
    // A missing or empty string gives "(none)". chars counts the terminating null, which chars - 1
    // drops.
    auto text = [&](const wchar_t* key) {
        wchar_t* value = nullptr;
        UINT chars = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\041103A4\\") + key;
        if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars) ||
            chars == 0) {
            return std::string("(none)");
        }
        return ToSjis(std::wstring(value, chars - 1));
    };
    // Each 32-bit field splits into a high and a low word: MS 0x00010002 and LS 0x00030004 give 1,
    // 2, 3, 4.
    return VersionBlock{{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                         HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)},
                        {HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                         HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)},
                        text(L"FileVersion"),
                        text(L"ProductVersion")};
}

// Loads the file as data and an image resource, not as a runnable module, and looks for manifest
// resource 1; an unloadable file counts as having none.
bool HasManifest(const std::filesystem::path& program) {
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!image) {
        return false;
    }
    const bool found = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST) != nullptr;
    FreeLibrary(image);
    return found;
}

// Each program is checked against the numbers and texts from version.h. SCOPED_TRACE names the
// program in every failure, and ASSERT_TRUE ends the test at the first program without a readable
// version block.
TEST(E2eReleasePrograms, CarryTheVersionsOfTheirOneSourceAndAManifest) {
    const struct {
        std::filesystem::path program;
        std::vector<WORD> fileVersion;
        std::vector<WORD> productVersion;
        std::string fileVersionText;
        std::string productVersionText;
    } programs[] = {
        {StashkitExe(),
         {STASHKIT_FILE_VERSION},
         {STASHKIT_PRODUCT_VERSION},
         STASHKIT_FILE_VERSION_TEXT,
         STASHKIT_PRODUCT_VERSION_TEXT},
        {StashoffExe(),
         {STASHOFF_FILE_VERSION},
         {STASHOFF_PRODUCT_VERSION},
         STASHOFF_FILE_VERSION_TEXT,
         STASHOFF_PRODUCT_VERSION_TEXT},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(ToSjis(p.program.wstring()));
        const std::optional<VersionBlock> block = ReadVersionBlock(p.program);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->fileVersion, p.fileVersion);
        EXPECT_EQ(block->productVersion, p.productVersion);
        EXPECT_EQ(block->fileVersionText, p.fileVersionText);
        EXPECT_EQ(block->productVersionText, p.productVersionText);
        EXPECT_TRUE(HasManifest(p.program));
    }
}

} // namespace
} // namespace e2e
