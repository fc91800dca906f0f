// The social network service that the banner waits for.
#pragma once

#include <functional>

namespace Platform {

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    /// `onComplete` runs on the main thread in a later frame, never inside this call.
    virtual void Initialize(std::function<void()> onComplete) = 0;
};

} // namespace Platform
