// Opens a web address in the device's browser.
#pragma once

#include <string_view>

namespace Platform {

class BrowserService {
public:
    virtual ~BrowserService() = default;
    /// Only secure (https://) addresses are opened; false when the address is refused.
    virtual bool OpenUrl(std::string_view url) = 0;
};

} // namespace Platform
