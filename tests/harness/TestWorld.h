// A headless world for tests: log captured (not echoed), fixed 1/30 s frames, scenes from text.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace Testing {

inline Platform::WorldOptions QuietOptions(std::uint64_t seed = 1) {
    Platform::WorldOptions o;
    o.echoLog = false;
    o.captureLog = true;
    o.seed = seed;
    return o;
}

class TestWorld {
public:
    explicit TestWorld(Platform::WorldOptions options = QuietOptions()) : world(std::move(options)), mScope(world) {}
    /// A failed test shows the log it captured.
    ~TestWorld();

    Platform::World world;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step();
    }
    void StepSeconds(float seconds) { world.StepSeconds(seconds); }

    /// Registers `jsonText` as scene `name` and loads it at once; false when refused.
    bool LoadScene(const std::string& name, std::string jsonText) {
        world.Scenes().RegisterScene(name, std::move(jsonText));
        return world.Scenes().LoadNow(name);
    }
    Platform::SceneObject* Find(std::string_view path) const { return world.Find(path); }
    template <class T>
    T* FindComponent(std::string_view path) const {
        Platform::SceneObject* o = world.Find(path);
        return o ? o->Get<T>() : nullptr;
    }

    // The pointer, as a player's mouse would move it (screen pixels, origin bottom-left).
    /// Press in one frame, release in the next.
    void Tap(Platform::Vec2 at) {
        Platform::Input& input = world.Ensure<Platform::Input>();
        input.QueuePointerDown(at);
        Step();
        input.QueuePointerUp(at);
        Step();
    }
    /// Press at `from`, move to `to` over `frames` frames, release there.
    void Drag(Platform::Vec2 from, Platform::Vec2 to, int frames = 10) {
        Platform::Input& input = world.Ensure<Platform::Input>();
        input.QueuePointerDown(from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            input.QueuePointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Step();
        }
        input.QueuePointerUp(to);
        Step();
    }
    void PressKey(Platform::Key key) {
        Platform::Input& input = world.Ensure<Platform::Input>();
        input.QueueKeyDown(key);
        Step();
        input.QueueKeyUp(key);
        Step();
    }

    Platform::Log& Logs() { return world.GetLog(); }
    bool Logged(std::string_view fragment) const {
        return const_cast<Platform::World&>(world).GetLog().Contains(fragment);
    }
    std::size_t LogCount(std::string_view fragment) const {
        return const_cast<Platform::World&>(world).GetLog().Count(fragment);
    }
    std::size_t ErrorCount() const { return const_cast<Platform::World&>(world).GetLog().ErrorCount(); }

private:
    Platform::WorldScope mScope;
};

} // namespace Testing
