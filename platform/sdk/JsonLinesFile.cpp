#include "platform/sdk/JsonLinesFile.h"

#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/sdk/DataFolderFile.h"

namespace Platform {

JsonLinesFile::JsonLinesFile(const std::filesystem::path& dataDir, std::string_view fileName)
    : mPath(dataDir.empty() ? std::filesystem::path() : dataDir / fileName) {}

bool JsonLinesFile::Append(std::string_view line) {
    if (mPath.empty()) return true;
    std::string record(line);
    record += '\n';
    // One write of the whole record: a line is never split by a failure half-way.
    const std::string why = AppendToRegularFile(mPath, record);
    if (why.empty()) {
        mFailing = false;
        return true;
    }
    if (!mFailing) LogError("{0}: cannot append a line: {1}", LogSafe(mPath.string()), why);
    mFailing = true;
    return false;
}

} // namespace Platform
