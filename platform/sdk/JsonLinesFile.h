// One record per line, appended to a file of the data folder (the analytics stand-ins write these). With no
// data folder nothing is written. A failed write is logged once, until a later write succeeds again; a FIFO
// or device under the name is refused without waiting on it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class JsonLinesFile {
public:
    /// `dataDir` empty: writes go nowhere.
    JsonLinesFile(const std::filesystem::path& dataDir, std::string_view fileName);

    /// `line` is one JSON document without a line break.
    bool Append(std::string_view line);
    const std::filesystem::path& FilePath() const { return mPath; }

private:
    std::filesystem::path mPath;
    bool mFailing = false;
};

} // namespace Platform
