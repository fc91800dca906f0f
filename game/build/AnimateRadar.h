// Animates a rim-highlight material: a ping-pong rim width and a scrolling noise texture.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

class AnimateRadar : public Platform::Behaviour {
    VELMORA_COMPONENT(AnimateRadar, Platform::Behaviour)
public:
    float rim = 0;
    bool AnimatingRim = false;
    float RimMargin = 0;
    float RimSpeed = 0;
    bool AnimatingNoise = false;
    Platform::Vec2 NoiseSpeed{0, 0};
    // Stays null when the owner has no renderer, and both animate methods then return at once.
    std::shared_ptr<Platform::Material> Mat;
    float RimWidth = 0;
    // Scales both the height of the rim swing and the speed of its clock, so it cancels out of the
    // timing: a full swing takes 2 * RimMargin / RimSpeed seconds, or 4 seconds for a margin of 2
    // and a speed of 1.
    float RimFalloff = 0;
    Platform::Vec2 NoiseOffset{0, 0};

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("AnimatingRim", AnimatingRim);
        v("RimMargin", RimMargin);
        v("RimSpeed", RimSpeed);
        v("AnimatingNoise", AnimatingNoise);
        v("NoiseSpeed", NoiseSpeed);
    }

    void OnCreate() override;
    void OnUpdate() override;

    void AnimateRim(bool animate, float margin, float speed);
    void AnimateNoise(bool animate, Platform::Vec2 offset);
};
