// Opens secure web addresses with the desktop's opener (xdg-open), started directly with an argument
// vector, never through a shell, and collected when it exits. Headless, or without an opener, the address is
// written to the log instead.
// Anything but an https:// address is refused with a log line.
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/BrowserService.h"

namespace Platform {

struct BrowserOptions {
    /// False (headless, tests): addresses are only logged.
    bool openOnDesktop = false;
    /// A program name looked up in PATH, or a path.
    std::string opener = "xdg-open";
};

class LocalBrowserService final : public BrowserService {
public:
    explicit LocalBrowserService(BrowserOptions options = {}) : mOptions(std::move(options)) {}

    bool OpenUrl(std::string_view url) override;

    /// An address we open: "https://" (any case), a host, and no spaces or control characters.
    static bool IsAllowed(std::string_view url);
    /// Addresses accepted so far, newest last.
    const std::vector<std::string>& Opened() const { return mOpened; }

private:
    bool Spawn(const std::string& url);

    BrowserOptions mOptions;
    std::vector<std::string> mOpened;
};

} // namespace Platform
