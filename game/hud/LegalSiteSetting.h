// Where the HUD's legal links point: the maker's web site, one setting per world. The tuning data has no
// place for it, so the default is a placeholder that a release build sets at start:
//
//     Orin::Velmora::LegalSiteSetting::Of(world).site = "https://www.maker.example";
#pragma once

#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace Orin::Velmora {

class LegalSiteSetting {
public:
    static constexpr std::string_view DEFAULT_SITE = "https://velmora.example";

    LegalSiteSetting() = default;
    explicit LegalSiteSetting(Platform::World&) {}

    /// Scheme and host, without a trailing slash.
    std::string site{DEFAULT_SITE};

    static LegalSiteSetting& Of(Platform::World& world) { return world.Ensure<LegalSiteSetting>(); }

    /// The https address of `path` on the site, or "" (logged) when the site is not a plain https host.
    std::string UrlFor(std::string_view path) const;
};

} // namespace Orin::Velmora
