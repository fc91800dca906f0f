#include "kit/SceneLoaderSO.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace Orin {

using namespace Platform;

void SceneLoaderSO::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v("SceneName", SceneName);
}

void SceneLoaderSO::LoadScene() {
    SceneManager& scenes = GetWorld().Scenes();
    // Refused here, with the loader named, rather than later by the scene manager with no hint of who asked.
    if (!scenes.CanLoad(SceneName)) {
        LogError("SceneLoaderSO on {0}: scene \"{1}\" cannot be loaded; the running scene stays", Owner().Path(),
                 SceneName);
        return;
    }
    scenes.Load(SceneName);
}

VELMORA_REGISTER_WITH(SceneLoaderSO, [](auto& t) { t.Operation("LoadScene", &SceneLoaderSO::LoadScene); })

} // namespace Orin
