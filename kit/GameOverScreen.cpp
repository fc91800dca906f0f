/*
 * Switches the game-over view on and fades the finger cursor out if there is one. A missing view
 * is logged but does not keep the cursor from fading, and Show is also registered as an operation.
 */
#include "kit/GameOverScreen.h"

#include "kit/EX_SceneObject.h"
#include "kit/FingerUI.h"
#include "platform/core/Log.h"

namespace Orin {

using namespace Platform;

void GameOverScreen::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("view", view);
}

void GameOverScreen::Show() {
    if (SceneObject* screen = view.Get())
        EX_SceneObject::SetActiveSelf(*screen, true);
    else
        LogError("GameOverScreen on {0}: view is not set; nothing is shown", Owner().Path());
    if (FingerUI* cursor = FingerUI::Inst()) cursor->FadeOut();
}

VELMORA_REGISTER_WITH(GameOverScreen, [](auto& t) { t.Operation("Show", &GameOverScreen::Show); })

} // namespace Orin
