#pragma once
// A drive letter mapped onto a folder for as long as a test needs it: a second path to the
// same folder, as a user's "subst" or mapped drive gives one. Under Wine it is a drive of the
// prefix (a link in its dosdevices folder, made by Wine's mount manager, as its configuration
// tool makes one), so programs started meanwhile see it too; on Windows it is the system's own
// mapping.

#include <string>

namespace stashkit::testing {

class DriveLetter {
public:
    // Maps the first free letter from "R" on onto `folder` (an existing folder).
    explicit DriveLetter(const std::wstring& folder);
    ~DriveLetter();
    DriveLetter(const DriveLetter&) = delete;
    DriveLetter& operator=(const DriveLetter&) = delete;

    // False when no letter could be mapped; Why() then says what stood in the way.
    explicit operator bool() const { return letter_ != 0; }
    const std::string& Why() const { return why_; }
    // "R:\", the mapped folder by its new path.
    std::wstring Root() const { return std::wstring{letter_, L':', L'\\'}; }

private:
    void Unmap(wchar_t letter) const;

    wchar_t letter_ = 0;
    bool wine_ = false;
    std::string why_;
};

} // namespace stashkit::testing
