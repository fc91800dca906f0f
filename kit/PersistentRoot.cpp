/*
 * A static object's constructor registers a startup hook, which sets the world's target frame rate
 * and then builds the kept object.
 */
#include "kit/PersistentRoot.h"

namespace Orin {

VELMORA_REGISTER(PersistentRoot)

void PersistentRoot::InitializeOnLoad(Platform::World& world) {
    world.GetClock().targetFrameRate = TARGET_FRAME_RATE;
    Platform::SceneObject* root = world.CreateObject("PersistentRoot");
    root->Add<PersistentRoot>();
    root->SetKeepOnLoad(true);
}

struct PersistentRootStartup {
    PersistentRootStartup() { Platform::World::RegisterStartup(&PersistentRoot::InitializeOnLoad); }
};
static const PersistentRootStartup kStartup;

} // namespace Orin
