// What the page's browser service lets through to window.open: a link from the game's data or a service
// must not become a script, a file or an address of another scheme.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/WebServices.h"

namespace {

TEST(WebBrowser, OpensOnlySecureAddresses) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"https://example.com/terms?lang=en#top", true},
        {"http://example.com/privacy", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.com", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://@example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/\"onload", false},
        {"https://example.com/<script>", false},
        {"https://example.com\\evil", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\n", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::WebBrowserService::Acceptable(c.url), c.opened) << c.url;
}

} // namespace
