// A component that writes each hook it receives into a shared list, to assert hook order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Testing {

std::vector<std::string>& Hooks();

class Recorder : public Platform::Behaviour {
    VELMORA_COMPONENT(Recorder, Platform::Behaviour)

public:
    std::string tag = "r";
    Platform::Handle<Recorder> peer;
    Platform::Handle<Platform::SceneObject> other;
    std::vector<Platform::Handle<Platform::SceneObject>> list;
    int updates = 0;
    int runtimeState = 0; // not scene data: must not be cloned

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("tag", tag);
        v("peer", peer);
        v("other", other);
        v("list", list);
    }

    void Ping() { Hooks().push_back(tag + ":Ping"); }

    void OnCreate() override { Hooks().push_back(tag + ":Create"); }
    void OnEnable() override { Hooks().push_back(tag + ":Enable"); }
    void OnStart() override { Hooks().push_back(tag + ":Start"); }
    void OnUpdate() override {
        ++updates;
        Hooks().push_back(tag + ":Update");
    }
    void OnLateUpdate() override { Hooks().push_back(tag + ":Late"); }
    void OnDisable() override { Hooks().push_back(tag + ":Disable"); }
    void OnDestroy() override { Hooks().push_back(tag + ":Destroy"); }
};

/// Has no frame hooks: must cost nothing per frame.
class Plain : public Platform::Component {
    VELMORA_COMPONENT(Plain, Platform::Component)

public:
    int value = 0;
    void Fields(Platform::FieldVisitor& v) override { v("value", value); }
};

} // namespace Testing
