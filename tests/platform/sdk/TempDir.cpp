/*
 * Creates a uniquely named temporary folder, reads files back from it, and deletes the whole tree
 * on destruction.
 */
#include "tests/platform/sdk/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>

namespace Testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-sdk-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path. On failure mPath
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) mPath = pattern;
    EXPECT_FALSE(mPath.empty()) << "cannot make a temporary folder";
}

TempDir::~TempDir() {
    // With an error code, remove_all reports failures without throwing from the destructor.
    std::error_code error;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, error);
}

std::string TempDir::Read(const std::filesystem::path& name) const {
    std::ifstream in(mPath / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> TempDir::Lines(const std::filesystem::path& name) const {
    std::ifstream in(mPath / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace Testing
