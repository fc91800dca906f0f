/*
 * Drives two shader effects on the first material instance of the owner's renderer, each behind
 * its own flag: a rim width that swings back and forth, and a noise map offset. The base falloff
 * and width are read once at creation; without a material both updates do nothing.
 */
#include "game/build/AnimateRadar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

void AnimateRadar::OnCreate() {
    if (Platform::Renderer* r = Owner().Get<Platform::Renderer>()) Mat = r->MaterialInstance(0);
    if (!Mat) return;
    RimFalloff = Mat->GetFloat("_RimFalloff");
    RimWidth = Mat->GetFloat("_RimWidth");
}

void AnimateRadar::OnUpdate() {
    if (AnimatingRim) AnimateRim(false, RimMargin, RimSpeed);
    if (AnimatingNoise) AnimateNoise(false, NoiseOffset);
}

void AnimateRadar::AnimateRim(bool, float margin, float speed) {
    if (!Mat) return;
    const float m = RimFalloff * margin;
    const float t = Platform::Time::Now() * RimFalloff * speed;
    const float length = 2.0f * m;
    // A ping-pong of t between 0 and m; a zero margin keeps the rim still.
    float r = 0;
    if (length > 0) r = std::clamp(t - length * std::floor(t / length), 0.0f, length);
    // With m = 2 and t = 3, length is 4 and r is 3, so rim is 2 - |3 - 2| = 1.
    rim = m - std::fabs(r - m);
    Mat->SetFloat("_animateRimWidth", rim * 0.5f - rim - RimWidth * 0.5f);
}

void AnimateRadar::AnimateNoise(bool, Platform::Vec2 offset) {
    if (!Mat) return;
    const float dt = Platform::Time::DeltaTime();
    Mat->SetTextureOffset("_NoiseMap", {offset.x + dt * NoiseSpeed.x, offset.y + dt * NoiseSpeed.y});
}

VELMORA_REGISTER(AnimateRadar)
