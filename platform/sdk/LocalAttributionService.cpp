/*
 * Hands out one instance per key fingerprint and logs instance requests and connects through the
 * same Write. The service owns the instances and they refer back to it, so a returned reference
 * must not be used after the service is gone.
 */
#include "platform/sdk/LocalAttributionService.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/KeyFingerprint.h"

namespace Platform {

class LocalAttributionService::LocalInstance final : public AttributionInstance {
public:
    LocalInstance(LocalAttributionService& service, std::string fingerprint)
        : mService(service), mFingerprint(std::move(fingerprint)) {}
    void Connect() override {
        mService.mConnects += 1;
        mService.Write("connect", mFingerprint);
    }

private:
    LocalAttributionService& mService;
    std::string mFingerprint;
};

LocalAttributionService::LocalAttributionService(const std::filesystem::path& dataDir, WallClock clock)
    : mFile(dataDir, FILE_NAME), mClock(std::move(clock)) {}

// Defined here, where LocalInstance is complete, because destroying the map's unique_ptrs needs
// the full type.
LocalAttributionService::~LocalAttributionService() = default;

void LocalAttributionService::Write(std::string_view call, const std::string& fingerprint) {
    nlohmann::ordered_json line;
    line["time"] = UtcTimeText(mClock());
    line["call"] = std::string(call);
    line["keyFingerprint"] = fingerprint;
    mFile.Append(line.dump());
}

AttributionInstance& LocalAttributionService::Instance(std::string_view key) {
    if (key.empty()) LogError("attribution: instance asked for with an empty key");
    std::string fingerprint = KeyFingerprint(key);
    Write("instance", fingerprint);
    // operator[] adds an empty slot for a new fingerprint, filled below; asking again with the
    // same key logs another line but returns the same object.
    auto& slot = mInstances[fingerprint];
    if (!slot) slot = std::make_unique<LocalInstance>(*this, std::move(fingerprint));
    return *slot;
}

} // namespace Platform
