// Scenes: the build list, loading by name or index (deferred to the end of the frame), reloading the
// active scene, and the check whether a name can be loaded. Scene files are JSON under content/scenes;
// each file is parsed once per process and instantiated from the parsed form on every load.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class World;
class SceneObject;

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    /// Scene names in build order (index 0 is the first scene of the build).
    void SetBuildList(std::vector<std::string> names);
    /// Reads the build list from content/scenes/build.json; false (and one error line) when unreadable.
    bool LoadBuildList();
    const std::vector<std::string>& BuildList() const { return mBuildList; }
    /// A scene given as JSON text instead of a file (tests, generated content). Joins the build list.
    void RegisterScene(std::string name, std::string jsonText);

    bool CanLoad(std::string_view name) const;
    const std::string& ActiveName() const { return mActiveName; }
    int ActiveIndex() const;

    /// Requests a load at the end of the current frame; the last request of a frame wins.
    void Load(std::string_view name);
    void Load(int buildIndex);
    void ReloadActive();
    /// Loads at once (outside a frame: start-up, tests). False when the scene is refused.
    bool LoadNow(std::string_view name);
    bool HasPendingLoad() const { return mPending.has_value(); }
    /// Called by the world at the end of a frame.
    void RunPendingLoad();
    std::uint64_t LoadCount() const { return mLoadCount; }

    /// Builds the objects of a JSON object list (a scene or a template) as new roots of the active scene.
    /// Nothing is created when the text is refused (one error line naming `label` and the place).
    bool InstantiateText(std::string_view jsonText, std::string_view label, std::vector<SceneObject*>* roots = nullptr);

    struct Source;

private:
    const Source* FindSource(std::string_view name) const;

    World& mWorld;
    std::vector<std::string> mBuildList;
    std::vector<std::unique_ptr<Source>> mRegistered;
    std::string mActiveName;
    std::optional<std::string> mPending;
    std::uint64_t mLoadCount = 0;
};

} // namespace Platform
