// A headless world with one object carrying a float and a colour to tween, and an event list whose entries
// carry the frame they happened in ("done@9"), counted from the start of the test or the last Fresh().
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "tests/harness/TestWorld.h"

namespace Testing {

class Swatch : public Platform::Component {
    VELMORA_COMPONENT(Swatch, Platform::Component)

public:
    float value = 0;
    Platform::Color color = Platform::Color::White();
};

/// Writes down, after the frame's late updates, the value its swatch had.
class LateWatcher : public Platform::Behaviour {
    VELMORA_COMPONENT(LateWatcher, Platform::Behaviour)

public:
    std::vector<float> seen;
    void OnLateUpdate() override { seen.push_back(Owner().Get<Swatch>()->value); }
};

struct TweenFixture : ::testing::Test {
    TestWorld t;
    Platform::SceneObject* object = nullptr;
    Swatch* swatch = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        object = t.world.CreateObject("Thing");
        swatch = object->Add<Swatch>();
    }

    std::uint64_t origin = 0;

    /// A new object and event list for the next case of a table; frames count from here. The old object's
    /// tweens end with it first.
    void Fresh() {
        if (object) t.world.Destroy(object);
        t.Step();
        events.clear();
        origin = t.world.GetClock().frameCount;
        object = t.world.CreateObject("Thing");
        swatch = object->Add<Swatch>();
    }

    Platform::TweenEngine& Tweens() { return Platform::TweenEngine::Of(t.world); }
    std::uint64_t Frame() const { return t.world.GetClock().frameCount - origin; }
    void Mark(const std::string& what) { events.push_back(what + "@" + std::to_string(Frame())); }
    std::function<void()> Marker(std::string what) {
        return [this, what] { Mark(what); };
    }

    /// The swatch's value towards `end`, linear unless the test sets another curve.
    Platform::Tween ValueTo(float end, float duration, Swatch* target = nullptr) {
        Swatch* s = target ? target : swatch;
        return Tweens()
            .To(
                s, [s] { return s->value; }, [s](float v) { s->value = v; }, end, duration)
            .SetEase(Platform::Ease::Linear);
    }
    Platform::Tween ColorTo(const Platform::Color& end, float duration) {
        Swatch* s = swatch;
        return Tweens().To(
            s, [s] { return s->color; }, [s](const Platform::Color& c) { s->color = c; }, end, duration);
    }
};

} // namespace Testing
