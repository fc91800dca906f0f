// The device's unique identifier, the same on every start.
#pragma once

#include <string>

namespace Platform {

class DeviceIdService {
public:
    virtual ~DeviceIdService() = default;
    virtual std::string Identifier() = 0;
};

} // namespace Platform
