// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    /// The whole text of a file of the folder ("" when missing).
    std::string Read(const std::filesystem::path& name) const;
    /// The lines of a file of the folder.
    std::vector<std::string> Lines(const std::filesystem::path& name) const;

private:
    std::filesystem::path mPath;
};

} // namespace Testing
