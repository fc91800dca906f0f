// The shipped level scene, loaded the way the game does it: a save store and the service stand-ins in a
// data folder of its own, the build list from content/, the shipped tuning asset. Pieces of the scene that
// other parts of the game add may be missing; these tests only rely on the flow, profile, scene flow and
// services, and on the rest through the flow's own fallbacks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/ProfileStore.h"
#include "game/flow/UserManager.h"
#include "game/level/GameLoopManager.h"
#include "platform/sdk/Services.h"
#include "platform/store/SaveStore.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestServices.h"
#include "tests/harness/TestWorld.h"

namespace RealLevel {

inline constexpr const char* LEVEL = "Level_00001";

/// The lines of a JSON-lines file of the data folder, parsed.
inline std::vector<nlohmann::json> JsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

struct Scene : ::testing::Test {
    Testing::ScratchDir scratch;
    Testing::TestWorld t;
    std::filesystem::path dir = scratch / "data";

    void SetUp() override {
        Testing::InstallServices(t.world, dir, Testing::QuickAdSettings(dir));
        ASSERT_TRUE(t.world.Scenes().LoadBuildList());
    }

    Platform::SaveStore& Store() { return *t.world.Service<Platform::SaveStore>(); }
    /// Writes `edit`'s changes to the stored profile before the scene loads.
    void StoreProfile(const std::function<void(Orin::Velmora::UserData&)>& edit) {
        Orin::Velmora::UserData u = Orin::Velmora::LoadProfile(Store());
        edit(u);
        ASSERT_TRUE(Orin::Velmora::SaveProfile(Store(), u));
    }
    /// Loads the level scene and runs its first frame: every controller has started.
    void Start() {
        ASSERT_TRUE(t.world.Scenes().LoadNow(LEVEL));
        t.Step();
        ASSERT_NE(Flow(), nullptr);
        ASSERT_NE(Users(), nullptr);
    }
    void Reload() { Start(); }

    Orin::Velmora::GameLoopManager* Flow() const { return Orin::Velmora::GameLoopManager::Inst(); }
    Orin::Velmora::UserManager* Users() const { return Orin::Velmora::UserManager::Inst(); }
    Orin::Velmora::UserData& Profile() const { return Users()->UserData(); }
    double Now() const { return t.world.GetClock().time; }
    double Unscaled() const { return t.world.GetClock().unscaledTime; }

    /// Steps until `done` holds; false after `limit` seconds of unscaled time.
    bool StepUntil(const std::function<bool()>& done, double limit = 20) {
        const double start = Unscaled();
        while (!done()) {
            if (Unscaled() - start > limit) return false;
            t.Step();
        }
        return true;
    }

    /// The analytics events written to the data folder so far, oldest first.
    std::vector<nlohmann::json> Events() const { return JsonLines(dir / "analytics.jsonl"); }
    std::vector<nlohmann::json> EventsNamed(std::string_view name) const {
        std::vector<nlohmann::json> out;
        for (auto& e : Events())
            if (e["event"] == std::string(name)) out.push_back(e);
        return out;
    }
    /// The value of parameter `name` of an event line.
    static nlohmann::json Param(const nlohmann::json& event, const std::string& name) {
        for (const auto& p : event["params"])
            if (p["name"] == name) return p["value"];
        return nullptr;
    }
};

} // namespace RealLevel
