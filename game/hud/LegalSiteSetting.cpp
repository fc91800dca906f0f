#include "game/hud/LegalSiteSetting.h"

#include <cctype>

#include "platform/core/Log.h"

namespace Orin::Velmora {

namespace {

constexpr std::string_view HTTPS = "https://";

// Only "https://host" (letters, digits, dots, hyphens, an optional port) is accepted: anything more could
// smuggle another scheme, credentials or a different host into the address.
bool IsPlainHttpsHost(std::string_view site) {
    if (!site.starts_with(HTTPS)) return false;
    const std::string_view host = site.substr(HTTPS.size());
    if (host.empty()) return false;
    for (char c : host) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '.' && c != '-' && c != ':') return false;
    }
    return host.front() != '.' && host.front() != '-' && host.front() != ':';
}

} // namespace

std::string LegalSiteSetting::UrlFor(std::string_view path) const {
    if (!IsPlainHttpsHost(site)) {
        Platform::LogError("Legal link refused: the site \"{0}\" is not an https host", site);
        return {};
    }
    if (!path.starts_with('/')) {
        Platform::LogError("Legal link refused: the path \"{0}\" does not start with /", path);
        return {};
    }
    return site + std::string(path);
}

} // namespace Orin::Velmora
