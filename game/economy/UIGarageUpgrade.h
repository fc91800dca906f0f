// The garage's screens: the open button (with its can-buy mark and the stage-2 introduction), the
// in-garage view with the rank gauge, and the confirm dialog over a part.
#pragma once

#include <vector>

#include "game/economy/GarageRank.h"
#include "kit/SceneSingleton.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace Platform {
class Image;
class Text;
class ParticleEmitter;
} // namespace Platform

namespace Orin::Velmora {

class GarageParts;

class UIGarageUpgrade : public Orin::SceneSingleton<UIGarageUpgrade> {
    VELMORA_COMPONENT(UIGarageUpgrade, Orin::SceneSingleton<UIGarageUpgrade>)
public:
    Platform::Handle<Platform::SceneObject> viewStartButton;
    Platform::Handle<Platform::SceneObject> canBuyIcon;
    Platform::Handle<Platform::SceneObject> view;
    Platform::Handle<Platform::Image> gauge;
    Platform::Handle<Platform::ParticleEmitter> effect;
    Platform::Handle<Platform::SceneObject> confirmScreen;
    /// The dialog's window (a rect placement), placed over the part.
    Platform::Handle<Platform::SceneObject> rtfConfirmWindow;
    Platform::Handle<Platform::Text> priceText;
    Platform::Handle<Platform::Text> rankUpText;
    Platform::Vec3 rankUpTextInitialLocalPos{0, 0, 0};
    std::vector<Platform::Handle<Platform::SceneObject>> rankIcons;
    Platform::Handle<Platform::Image> blackoutBG;
    Platform::Handle<Platform::SceneObject> blackoutExtra;
    Platform::Handle<GarageParts> current;

    void Fields(Platform::FieldVisitor& v) override;
    void OnStart() override;
    void OnUpdate() override;

    void OnClickOpen();
    void OnClickClose();
    void OnClickRight();
    void OnClickLeft();
    void SetStartButtonActive(bool flg);
    void SetCanBuyIconActive(bool flg);
    void SetGauge(float val);
    void DOGauge(float start, float end, GarageRank rank);
    void SetGarageRankIcon(GarageRank rank);
    void ShowBlackoutAnim();
    void PlayEffect();
    /// Only for a part the player can afford and has not bought: the confirm buys without asking again.
    void OpenConfirmScreen(GarageParts* garageParts);
    void OnClickConfirm();
    void CloseConfirmScreen();

protected:
    void OnSingletonAwake() override {}
};

} // namespace Orin::Velmora
