/*
 * Opens links and plays vibrations through the browser's own calls. InstallWebServices() hands
 * both classes to the world's Services under their base types, and each call checks its arguments
 * here before any JavaScript runs.
 */
#include "platform/web/WebServices.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <emscripten/emscripten.h>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/sdk/Services.h"

namespace Platform {

namespace {
constexpr std::string_view SECURE = "https://";
/// Longer buzzes are never what a tap asks for.
constexpr int LONGEST_VIBRATION_MS = 1000;
} // namespace

bool WebBrowserService::Acceptable(std::string_view url) {
    // The address must be longer than the scheme, so `rest` has at least one character and front()
    // is valid.
    if (url.size() <= SECURE.size() || url.size() > 2048 || url.substr(0, SECURE.size()) != SECURE) return false;
    const std::string_view rest = url.substr(SECURE.size());
    if (rest.front() == '/' || rest.front() == '@') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast prevents that.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '\\' || c == '"' || c == '\'' || c == '<' || c == '>';
    });
}

bool WebBrowserService::OpenUrl(std::string_view url) {
    if (!Acceptable(url)) {
        LogError("browser: refused to open {0}: only https addresses are opened", LogSafe(url));
        return false;
    }
    const std::string text(url);
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, text.c_str());
    // With noopener, window.open returns null even on success, so true means only that the address
    // passed and a tab was requested.
    return true;
}

void WebHapticsService::PlayConstant(float amplitude, float, float durationSeconds) {
    // Written as negations so that NaN is turned away too. The Vibration API has no strength, so
    // the amplitude only decides whether to buzz.
    if (!(amplitude > 0) || !(durationSeconds > 0)) return;
    // 0.02 s gives 20 ms, 0.0004 s rounds to 0 and is raised to 1, and 3 s is cut to 1000.
    const int ms = std::clamp(static_cast<int>(std::lround(durationSeconds * 1000)), 1, LONGEST_VIBRATION_MS);
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        ms);
}

void InstallWebServices(World& world) {
    Services& services = Services::Of(world);
    services.Replace(std::unique_ptr<BrowserService>(std::make_unique<WebBrowserService>()));
    services.Replace(std::unique_ptr<HapticsService>(std::make_unique<WebHapticsService>()));
}

} // namespace Platform
