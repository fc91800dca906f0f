// A fresh folder for one test under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

class ScratchDir {
public:
    /// Named after the running test; mkdtemp makes it unique, so parallel runs and reruns never share one.
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    /// A path inside the folder; nothing is made there.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return mPath / name; }
    /// The whole text of a file of the folder ("" when missing).
    std::string Read(const std::filesystem::path& name) const;
    /// The lines of a file of the folder.
    std::vector<std::string> Lines(const std::filesystem::path& name) const;

private:
    std::filesystem::path mPath;
};

} // namespace Testing
