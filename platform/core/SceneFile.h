// Reading objects from scene data (JSON) and describing them back, for scene loads, templates and
// debugging. The JSON library stays inside the source file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class World;
class SceneObject;
class Placement;
class FieldVisitor;

/// The parsed form of a scene file, shared by every load of it (immutable once made).
class SceneData {
public:
    static std::shared_ptr<const SceneData> Parse(std::string_view jsonText, std::string label, std::string* error);
    ~SceneData();
    const std::string& Label() const { return mLabel; }
    struct Impl;
    const Impl& Get() const { return *mImpl; }

private:
    SceneData() = default;
    std::string mLabel;
    std::unique_ptr<Impl> mImpl;
};

/// Builds the roots described by `data` as staged objects (not yet part of any scene, no hooks run).
/// On a refusal returns false with one message naming the place in `error`; nothing is left behind.
bool BuildObjects(World& world, const SceneData& data, std::vector<std::unique_ptr<SceneObject>>& roots,
                  std::string* error);

/// Reads one JSON object into the fields that `visit` lists (a data asset, a settings file). Strict like
/// scene files: an unknown field or a value of the wrong kind refuses the whole text with one message
/// naming `label` and the field. References are not allowed here.
bool ReadJsonFields(std::string_view jsonText, std::string_view label, const std::function<void(FieldVisitor&)>& visit,
                    std::string* error);

/// The object, its placement, components and fields as JSON text (references as "#<slot>").
std::string Describe(const SceneObject& object);

/// Writes objects and everything below them as a scene file that BuildObjects reads back: only values that
/// differ from a new object or component, and ids on referenced objects. False (with the reason) when a
/// reference points outside the written objects or at a component that scene data cannot name.
bool WriteSceneJson(const std::vector<const SceneObject*>& roots, std::string& out, std::string* error);

using PlacementFactory = std::unique_ptr<Placement> (*)(SceneObject& owner);
/// Placement kinds other than the plain one, keyed by the object field that selects them ("rect").
void RegisterPlacementKind(const char* key, PlacementFactory factory);

} // namespace Platform
