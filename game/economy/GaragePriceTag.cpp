/*
 * With a board set, the late update projects the anchor's world position through the main camera,
 * moves the tag's own object to that pixel and decides whether the board is visible there. The
 * position is written before the bounds test, since the test measures the tag where it now stands.
 * A press is decided by the part's CanBuy and ends either in the garage screen's dialog or in the
 * part's own toggle.
 */
#include "game/economy/GaragePriceTag.h"

#include "game/economy/GarageParts.h"
#include "game/economy/UIGarageUpgrade.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectPlacement.h"

namespace Orin::Velmora {

VELMORA_REGISTER_WITH(GaragePriceTag, [](auto& t) { t.Operation("OnClickPrice", &GaragePriceTag::OnClickPrice); })

void GaragePriceTag::Fields(Platform::FieldVisitor& v) {
    Behaviour::Fields(v);
    v("part", part);
    v("anchor", anchor);
    v("board", board);
}

void GaragePriceTag::OnLateUpdate() {
    Platform::SceneObject* content = board.Get();
    if (!content) return;
    const Platform::SceneObject* marker = anchor.Get();
    const Platform::Camera* camera = Platform::Camera::Main(GetWorld());
    bool shown = marker && camera && marker->ActiveInHierarchy();
    if (shown) {
        const Platform::Vec3 screen = camera->WorldToScreenPoint(marker->Place().Position());
        // Behind the camera the projection mirrors the point onto the screen.
        shown = screen.z > 0;
        if (shown) {
            Owner().Place().SetPosition({screen.x, screen.y, 0});
            // A price cut by the screen's edge cannot be read or pressed whole: it shows from a viewpoint
            // that has all of it.
            if (auto* rect = Owner().PlaceAs<Platform::RectPlacement>()) {
                // The rect has just been moved, so its chain is refreshed before the bounds are
                // read; otherwise they could describe the previous position.
                rect->RefreshChain();
                const Platform::UiRect r = rect->ScreenBounds();
                const Platform::ScreenSize& size = GetWorld().Screen();
                // The half pixel lets a tag lying flush with an edge pass: a left bound of -0.3
                // still shows, -0.6 hides it.
                constexpr float SLACK = 0.5f;
                shown = r.min.x >= -SLACK && r.min.y >= -SLACK && r.max.x <= static_cast<float>(size.width) + SLACK &&
                        r.max.y <= static_cast<float>(size.height) + SLACK;
            }
        }
    }
    if (content->ActiveSelf() != shown) content->SetActive(shown);
}

void GaragePriceTag::OnClickPrice() {
    GarageParts* p = part.Get();
    if (!p) {
        Platform::LogError("GaragePriceTag on {0}: no part is set; the press does nothing", Owner().Path());
        return;
    }
    UIGarageUpgrade* screen = UIGarageUpgrade::Inst();
    // With no garage screen in the scene, even a part that can be bought takes the toggle branch.
    if (p->CanBuy() && screen)
        screen->OpenConfirmScreen(p);
    else
        p->OnClickToggle();
}

} // namespace Orin::Velmora
