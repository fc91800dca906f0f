/*
 * Turns a scene name into the live root objects of one world. Load and ReloadActive just store a
 * request in mPending; RunPendingLoad takes it out and passes it to LoadNow, which can also be
 * called directly. LoadNow gets the parsed form from a registered text or the process-wide file
 * cache, parsing on a miss, and builds staged roots from it. The old scene is destroyed once that
 * has succeeded, so a refused scene leaves the running one in place.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/SceneFile.h"
#include "platform/core/World.h"

namespace Platform {

struct SceneManager::Source {
    std::string name;
    std::string text; // registered scenes
    // Null until a load parses `text`, and again once RegisterScene replaces the text.
    std::shared_ptr<const SceneData> data;
};

namespace {

/// Scene files are parsed once per process and shared by every world (the parsed form is immutable).
struct FileCache {
    // Guards `files`; held for the look-up and the insertion, not while reading or parsing.
    // Entries stay for the whole process, so a file changed on disk after its first load is not
    // read again.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SceneData>> files;
};
FileCache& Cache() {
    static FileCache cache;
    return cache;
}

// An empty file counts as read and gives empty text; `out` is untouched when the file cannot be
// opened.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool ValidName(std::string_view name) {
    // Scene names come from data: they may name a file below content/scenes and nothing else.
    if (name.empty() || name.size() > 128) return false;
    // Dots and slashes fail here, so "../x" is refused at its first character. The cast is needed
    // because isalnum is undefined for negative char values.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

/// Whether `file`, with every link on its way followed, is still below `root`: a plain name can still be a link
/// that someone placed in content/scenes, and it must not lead the loader out.
bool StaysBelow(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    if (error) return false;
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
    if (error) return false;
    // Compares whole path components, not characters: with base /a/content,
    // /a/content/scenes/x.json passes, while /a/content2/x.json differs at `content2` and is
    // refused.
    return std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first == base.end();
}

} // namespace

SceneManager::SceneManager(World& world) : mWorld(world) {}
// Defined here because destroying mRegistered needs the complete Source, which the header just
// declares.
SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> names) { mBuildList = std::move(names); }

bool SceneManager::LoadBuildList() {
    const std::filesystem::path path = mWorld.Options().contentDir / "scenes" / "build.json";
    std::string text;
    if (!ReadFile(path, text)) {
        mWorld.GetLog().Error(Format("{0}: cannot read the build list", path.string()));
        return false;
    }
    // With the last argument false a syntax error gives a discarded value instead of an exception.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        mWorld.GetLog().Error(Format("{0}: expected {\"scenes\": [names...]}", path.string()));
        return false;
    }
    // Collected apart from mBuildList, so one bad name leaves the old list as it was.
    std::vector<std::string> names;
    for (const auto& n : j["scenes"]) {
        if (!n.is_string() || !ValidName(n.get<std::string>())) {
            mWorld.GetLog().Error(Format("{0}: a scene name must be letters, digits, '_' or '-'", path.string()));
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    mBuildList = std::move(names);
    return true;
}

void SceneManager::RegisterScene(std::string name, std::string jsonText) {
    for (auto& s : mRegistered)
        if (s->name == name) {
            s->text = std::move(jsonText);
            s->data.reset();
            return;
        }
    auto source = std::make_unique<Source>();
    source->name = name;
    source->text = std::move(jsonText);
    mRegistered.push_back(std::move(source));
    // A name already listed keeps its index and is not added twice.
    if (std::find(mBuildList.begin(), mBuildList.end(), name) == mBuildList.end()) mBuildList.push_back(name);
}

const SceneManager::Source* SceneManager::FindSource(std::string_view name) const {
    for (const auto& s : mRegistered)
        if (s->name == name) return s.get();
    return nullptr;
}

bool SceneManager::CanLoad(std::string_view name) const {
    return std::find(mBuildList.begin(), mBuildList.end(), name) != mBuildList.end();
}

int SceneManager::ActiveIndex() const {
    auto it = std::find(mBuildList.begin(), mBuildList.end(), mActiveName);
    return it == mBuildList.end() ? -1 : static_cast<int>(it - mBuildList.begin());
}

void SceneManager::Load(std::string_view name) { mPending = std::string(name); }

void SceneManager::Load(int buildIndex) {
    // A bad index leaves an earlier request in place. A good one becomes a name now, so a later
    // change of the build list does not redirect it.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(mBuildList.size())) {
        mWorld.GetLog().Error(
            Format("Scene index {0} is not in the build ({1} scenes)", buildIndex, mBuildList.size()));
        return;
    }
    mPending = mBuildList[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::ReloadActive() { mPending = mActiveName; }

void SceneManager::RunPendingLoad() {
    if (!mPending) return;
    std::string name = std::move(*mPending);
    // Cleared before the load, so that a Load called while LoadNow runs stays pending for the next
    // call.
    mPending.reset();
    LoadNow(name);
}

bool SceneManager::LoadNow(std::string_view name) {
    WorldScope scope(mWorld);
    // The rooms start before the first scene (its renderers find their mesh assets through them).
    mWorld.Boot();
    Log& log = mWorld.GetLog();
    if (!CanLoad(name)) {
        log.Error(Format("Scene '{0}' is not in the build", name));
        return false;
    }
    std::shared_ptr<const SceneData> data;
    std::string error;
    if (const Source* source = FindSource(name)) {
        auto* mutableSource = const_cast<Source*>(source);
        if (!mutableSource->data)
            mutableSource->data = SceneData::Parse(source->text, "scene '" + source->name + "'", &error);
        data = mutableSource->data;
    } else {
        // SetBuildList takes names unchecked, so being in the build does not make a name fit for a
        // path.
        if (!ValidName(name)) {
            log.Error(Format("Scene name '{0}' is not a plain name", name));
            return false;
        }
        const std::filesystem::path path = mWorld.Options().contentDir / "scenes" / (std::string(name) + ".json");
        if (!StaysBelow(mWorld.Options().contentDir, path)) {
            log.Error(Format("Scene '{0}': {1} leads out of the content folder; not loaded", name, path.string()));
            return false;
        }
        const std::string key = path.lexically_normal().string();
        {
            FileCache& cache = Cache();
            std::lock_guard lock(cache.mutex);
            if (auto it = cache.files.find(key); it != cache.files.end()) data = it->second;
        }
        if (!data) {
            std::string text;
            if (!ReadFile(path, text)) {
                log.Error(Format("{0}: cannot read the scene file", path.string()));
                return false;
            }
            data = SceneData::Parse(text, path.string(), &error);
            if (data) {
                FileCache& cache = Cache();
                std::lock_guard lock(cache.mutex);
                // Two threads may both have parsed the file; emplace keeps the first entry and
                // each load goes on with its own result. A failed parse is not stored, so a
                // corrected file can load later.
                cache.files.emplace(key, data);
            }
        }
    }
    if (!data) {
        log.Error(error);
        return false;
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!BuildObjects(mWorld, *data, roots, &error)) {
        log.Error(error);
        return false;
    }
    // The old scene goes completely before any new component runs a hook.
    mWorld.DestroySceneObjects();
    // Set before the roots are adopted, so code that runs during Adopt already sees the new name.
    mActiveName = std::string(name);
    ++mLoadCount;
    for (auto& root : roots) mWorld.Adopt(std::move(root), nullptr);
    return true;
}

// Unlike LoadNow this adds to what is there: the old objects, the active name and the load count
// stay, and the text is parsed anew on each call.
bool SceneManager::InstantiateText(std::string_view jsonText, std::string_view label, std::vector<SceneObject*>* out) {
    WorldScope scope(mWorld);
    std::string error;
    auto data = SceneData::Parse(jsonText, std::string(label), &error);
    std::vector<std::unique_ptr<SceneObject>> roots;
    if (!data || !BuildObjects(mWorld, *data, roots, &error)) {
        mWorld.GetLog().Error(error);
        return false;
    }
    for (auto& root : roots) {
        SceneObject* raw = root.get();
        mWorld.Adopt(std::move(root), nullptr);
        if (out) out->push_back(raw);
    }
    return true;
}

} // namespace Platform
