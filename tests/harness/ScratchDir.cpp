#include "tests/harness/ScratchDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>

namespace Testing {

namespace {

/// "Suite-Name" of the running test, in characters safe for a file name ("scratch" outside a test).
std::string TestLabel() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string label = info ? std::string(info->test_suite_name()) + "-" + info->name() : "scratch";
    for (char& c : label) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!plain) c = '_';
    }
    // Folder names stay well inside the file system's limit whatever the parameters are called.
    if (label.size() > 120) label.resize(120);
    return label;
}

} // namespace

ScratchDir::ScratchDir() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern =
        ((error ? std::filesystem::path("/tmp") : base) / ("velmora-" + TestLabel() + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) mPath = pattern;
    // A test without its folder would write elsewhere or pass for the wrong reason: stop it here.
    if (mPath.empty()) ADD_FAILURE() << "cannot make a scratch folder from " << pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code error;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, error);
}

std::string ScratchDir::Read(const std::filesystem::path& name) const {
    std::ifstream in(mPath / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ScratchDir::Lines(const std::filesystem::path& name) const {
    std::ifstream in(mPath / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace Testing
