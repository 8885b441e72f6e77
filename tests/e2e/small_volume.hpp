#pragma once
// A small volume on a folder of the test, so that the programs meet a full disk for real. The
// tests run under Wine on Linux: the Linux side mounts a tmpfs there, which takes root.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

class SmallVolume {
public:
    // A tmpfs of `bytes` mounted on the existing, empty folder `folder` (on Wine's Z: drive),
    // or nothing, with the reason in `whyNot`.
    static std::unique_ptr<SmallVolume> Mount(const std::filesystem::path& folder,
                                              std::uint64_t bytes, std::string& whyNot);
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;
    // Gives the volume room for `bytes` in all, keeping what it holds.
    bool Resize(std::uint64_t bytes);
    // Unmounts, lazily: a program that still holds a file there does not keep it mounted.
    ~SmallVolume();

private:
    SmallVolume(std::string folder, std::filesystem::path statusFile)
        : folder_(std::move(folder)), statusFile_(std::move(statusFile)) {}

    std::string folder_; // the Linux path, UTF-8
    std::filesystem::path statusFile_;
};

} // namespace e2e
