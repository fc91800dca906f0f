// The local attribution service: one JSON line per call in attribution.jsonl of the data folder. Keys are
// written as fingerprints only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/sdk/AttributionService.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/WallClock.h"

namespace Platform {

class LocalAttributionService final : public AttributionService {
public:
    static constexpr const char* FILE_NAME = "attribution.jsonl";

    explicit LocalAttributionService(const std::filesystem::path& dataDir, WallClock clock = SystemNowMs);
    ~LocalAttributionService() override;

    AttributionInstance& Instance(std::string_view key) override;

    /// Connect calls so far, over every instance.
    int ConnectCount() const { return mConnects; }
    const std::filesystem::path& FilePath() const { return mFile.FilePath(); }

private:
    class LocalInstance;
    void Write(std::string_view call, const std::string& fingerprint);

    JsonLinesFile mFile;
    WallClock mClock;
    /// By fingerprint: the key itself is not kept.
    std::map<std::string, std::unique_ptr<LocalInstance>> mInstances;
    int mConnects = 0;
};

} // namespace Platform
