// The HUD as the profile sees it: the figures UserManager shows when the level starts and when money changes.
// InGameUIManager is this face and provides it (SceneLink), so the profile does not include the HUD.
#pragma once

#include <cstdint>

#include "game/flow/SceneLink.h"

namespace Orin::Velmora {

class ProfileHud : public SceneLink<ProfileHud> {
public:
    virtual void SetMoneyText(std::int32_t value) = 0;
    virtual void SetStageValue(std::int32_t value) = 0;
    virtual void SetVibrationButtonText(bool vibEnabled) = 0;
    virtual void SetSoundButtonText(bool soundEnabled) = 0;

protected:
    ~ProfileHud() = default;
};

} // namespace Orin::Velmora
