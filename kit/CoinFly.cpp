/*
 * Moves a pool of copied pictures along a two-part path on one shared clock. Play tops up the
 * pool, draws a burst point and a delay for each flight and resets the clock; OnUpdate turns the
 * clock minus the delay into a position and a scale. A copy's active flag marks its flight as
 * unfinished, and mFlying stays set until an update finds none left. Playing again restarts coins
 * still in the air, since the copies are reused.
 */
#include "kit/CoinFly.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectPlacement.h"

namespace Orin {

using namespace Platform;

namespace {

/// Pieces of the flight: the burst out, then the arc into the counter.
constexpr float BURST_SHARE = 0.3f;

Vec2 Centre(const UiRect& r) { return (r.min + r.max) * 0.5f; }

void SetAnchored(SceneObject& o, Vec2 at) {
    if (auto* rect = o.PlaceAs<RectPlacement>()) rect->SetAnchoredPosition(at);
}

} // namespace

void CoinFly::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("coin", coin);
    v("target", target);
    v("count", count);
    v("duration", duration);
    v("stagger", stagger);
    v("scatter", scatter);
}

void CoinFly::Play() {
    SceneObject* model = coin.Get();
    if (!model) {
        LogError("CoinFly on {0}: coin is not set; no coins fly", Owner().Path());
        return;
    }
    // The lower bound matters for the cast: a count of -1 would become a huge unsigned number.
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(count, 0, 64));
    while (mFlights.size() < wanted) {
        SceneObject* copy = GetWorld().Instantiate(*model, &Owner());
        if (!copy) break;
        copy->SetName("Coin" + std::to_string(mFlights.size()));
        mFlights.push_back({Handle<SceneObject>(copy), {}, 0});
    }
    // Runs over the whole pool: after a run of 8, a Play with count 5 switches copies 5 to 7 off.
    for (std::size_t i = 0; i < mFlights.size(); ++i) {
        Flight& f = mFlights[i];
        const float angle = mRandom.Range(0.0f, 6.2831853f);
        const float reach = scatter * mRandom.Range(0.35f, 1.0f);
        f.burst = {std::cos(angle) * reach, std::sin(angle) * reach};
        f.delay = static_cast<float>(i) * stagger;
        if (SceneObject* o = f.object.Get()) {
            o->SetActive(i < wanted);
            SetAnchored(*o, {0, 0});
            // Zero scale keeps a coin unseen while it is active but still waits for its delay.
            o->Place().SetLocalScale({0, 0, 0});
        }
    }
    mTime = 0;
    mFlying = wanted > 0;
}

void CoinFly::OnUpdate() {
    if (!mFlying) return;
    mTime += GetWorld().GetClock().deltaTime;
    auto* self = Owner().PlaceAs<RectPlacement>();
    SceneObject* goal = target.Get();
    // Worked out again in each update, so the path follows a target that moves; without one the
    // coins end at (0, 0).
    Vec2 end{0, 0};
    if (self && goal)
        if (auto* rect = goal->PlaceAs<RectPlacement>()) end = self->ScreenToLocal(Centre(rect->ScreenBounds()));

    bool anyLeft = false;
    for (Flight& f : mFlights) {
        SceneObject* o = f.object.Get();
        if (!o || !o->ActiveSelf()) continue;
        const float t = duration > 0 ? (mTime - f.delay) / duration : 1.0f;
        if (t >= 1.0f) {
            o->SetActive(false);
            continue;
        }
        anyLeft = true;
        // Counted in anyLeft first, so a waiting coin keeps the flight running.
        if (t < 0) continue;
        Vec2 at;
        float size;
        if (t < BURST_SHARE) {
            const float k = t / BURST_SHARE;
            const float out = 1.0f - (1.0f - k) * (1.0f - k);
            at = f.burst * out;
            size = out;
        } else {
            // An arc that bulges sideways and eases into the counter, where the coin ends its flight.
            const float k = (t - BURST_SHARE) / (1.0f - BURST_SHARE);
            const float e = k * k * (3.0f - 2.0f * k);
            const Vec2 bend = f.burst * 0.6f + Vec2{0, 120};
            const Vec2 a = f.burst, b = f.burst + bend, c = end;
            // A quadratic Bézier curve: at e = 0 it is the burst point, where the first part
            // ended, so the coin does not jump; at e = 0.5 the weights are 0.25, 0.5 and 0.25.
            at = a * ((1 - e) * (1 - e)) + b * (2 * e * (1 - e)) + c * (e * e);
            size = 1.0f - 0.35f * e;
        }
        SetAnchored(*o, at);
        o->Place().SetLocalScale({size, size, 1});
    }
    if (!anyLeft) mFlying = false;
}

void CoinFly::OnDisable() { Hide(); }

void CoinFly::Hide() {
    mFlying = false;
    for (Flight& f : mFlights)
        if (SceneObject* o = f.object.Get()) o->SetActive(false);
}

VELMORA_REGISTER_WITH(CoinFly, [](auto& t) { t.Operation("Play", &CoinFly::Play); })

} // namespace Orin
