/*
 * Drops a pool of tinted copies down the owner's rect, each with its own random delay, column,
 * sway and spin. Play draws those values and leaves the copies switched off; OnUpdate switches a
 * copy on once its delay has passed and computes its pose afresh from the shared clock. With
 * playOnEnable set, OnEnable only raises mPending and the next update calls Play. Hide clears both
 * flags, so a disable also cancels a start still pending.
 */
#include "kit/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectPlacement.h"

namespace Orin {

using namespace Platform;

namespace {

const Color COLOURS[] = {{1.0f, 0.82f, 0.2f, 1},   {0.91f, 0.28f, 0.25f, 1}, {0.22f, 0.52f, 0.93f, 1},
                         {0.27f, 0.75f, 0.36f, 1}, {0.98f, 0.45f, 0.75f, 1}, {1, 1, 1, 1}};

} // namespace

void ConfettiBurst::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("piece", piece);
    v("count", count);
    v("spawnTime", spawnTime);
    v("fallTime", fallTime);
    v("playOnEnable", playOnEnable);
}

void ConfettiBurst::OnEnable() {
    // Copies are made on the next update, not while the screen is being switched on.
    mPending = playOnEnable;
}

void ConfettiBurst::OnDisable() { Hide(); }

void ConfettiBurst::Play() {
    SceneObject* model = piece.Get();
    if (!model) {
        LogError("ConfettiBurst on {0}: piece is not set; no confetti", Owner().Path());
        return;
    }
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(count, 0, 200));
    while (mBits.size() < wanted) {
        SceneObject* copy = GetWorld().Instantiate(*model, &Owner());
        // Without this a failed copy would repeat the loop for ever, as the pool would not grow.
        if (!copy) break;
        copy->SetName("Piece" + std::to_string(mBits.size()));
        mBits.push_back({Handle<SceneObject>(copy)});
    }
    for (std::size_t i = 0; i < mBits.size(); ++i) {
        Bit& b = mBits[i];
        b.delay = mRandom.Range(0.0f, std::max(spawnTime, 0.0f));
        b.x = mRandom.Range(-0.5f, 0.5f);
        b.sway = mRandom.Range(20.0f, 70.0f);
        b.phase = mRandom.Range(0.0f, 6.2831853f);
        b.spin = mRandom.Range(-360.0f, 360.0f);
        b.speed = mRandom.Range(0.8f, 1.25f);
        if (SceneObject* o = b.object.Get()) {
            o->SetActive(false);
            if (auto* g = o->Get<Graphic>()) g->SetColor(COLOURS[i % std::size(COLOURS)]);
        }
    }
    mTime = 0;
    mPlaying = wanted > 0;
}

void ConfettiBurst::OnUpdate() {
    if (mPending) {
        mPending = false;
        Play();
    }
    if (!mPlaying) return;
    mTime += GetWorld().GetClock().deltaTime;
    auto* area = Owner().PlaceAs<RectPlacement>();
    const Vec2 size = area ? area->Size() : Vec2{1080, 1920};
    bool anyLeft = false;
    // Play has switched off any copies beyond count left from a larger run; stopping here keeps
    // them off.
    for (std::size_t i = 0; i < mBits.size() && i < static_cast<std::size_t>(std::max(count, 0)); ++i) {
        Bit& b = mBits[i];
        SceneObject* o = b.object.Get();
        if (!o) continue;
        const float t = fallTime > 0 ? (mTime - b.delay) / fallTime : 1.0f;
        if (t >= 1.0f) {
            if (o->ActiveSelf()) o->SetActive(false);
            continue;
        }
        anyLeft = true;
        if (t < 0) continue;
        if (!o->ActiveSelf()) o->SetActive(true);
        // A speed of 1.25 reaches the bottom at t = 0.8; a speed of 0.8 covers only 80% of the way
        // and fades out there.
        const float fall = std::min(t * b.speed, 1.0f);
        // On a height of 1920 the offset goes from 1056 down to -1056.
        const float y = size.y * (0.55f - 1.1f * fall);
        const float x = size.x * b.x + b.sway * std::sin(b.phase + t * 9.0f);
        if (auto* rect = o->PlaceAs<RectPlacement>()) rect->SetAnchoredPosition({x, y});
        // 57.3 turns radians into degrees; t * fallTime is the seconds since the piece set off, so
        // spin is in degrees per second.
        o->Place().SetLocalEulerAngles({0, 0, b.phase * 57.3f + b.spin * t * fallTime});
        // Flutter: the piece turns its narrow side to the eye now and then.
        o->Place().SetLocalScale({std::fabs(std::cos(b.phase + t * 7.0f)) * 0.8f + 0.2f, 1, 1});
        // Opaque up to t = 0.75, then fading: t = 0.9 gives 0.4.
        if (auto* g = o->Get<Graphic>()) g->SetAlpha(std::clamp((1.0f - t) * 4.0f, 0.0f, 1.0f));
    }
    if (!anyLeft) mPlaying = false;
}

void ConfettiBurst::Hide() {
    mPlaying = false;
    mPending = false;
    for (Bit& b : mBits)
        if (SceneObject* o = b.object.Get()) o->SetActive(false);
}

VELMORA_REGISTER_WITH(ConfettiBurst, [](auto& t) { t.Operation("Play", &ConfettiBurst::Play); })

} // namespace Orin
