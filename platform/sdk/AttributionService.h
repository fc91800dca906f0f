// The install attribution service: an instance per key, told to connect.
#pragma once

#include <string_view>

namespace Platform {

class AttributionInstance {
public:
    virtual ~AttributionInstance() = default;
    virtual void Connect() = 0;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    /// The same instance for the same key, valid as long as the service. The key is a secret.
    virtual AttributionInstance& Instance(std::string_view key) = 0;
};

} // namespace Platform
