/*
 * Carries out the handle's calls by looking up its slot in the engine each time, by index and
 * generation. Option setters use Find and write straight into the slot's record, several of them
 * only until the tween has started. Kill, Complete, Rewind, Play and Pause go through FindRoot
 * instead, since a tween inside a sequence is driven by that sequence.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenEngine.h"

namespace Platform {

bool Tween::IsActive() const { return mEngine && mEngine->Find(mIndex, mGeneration); }

bool Tween::IsPlaying() const {
    if (!mEngine) return false;
    const TweenEngine::Hot* h = mEngine->Find(mIndex, mGeneration);
    // A tween inside a sequence plays when its outermost sequence does.
    while (h && h->parent != TweenEngine::NONE) h = &mEngine->H(h->parent);
    // By now h is the outermost sequence or the tween itself, so a child's own playing flag never
    // counts.
    return h && h->playing;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr)
        if (h->kind == TweenEngine::Kind::Value) h->ease = ease == Ease::Unset ? DEFAULT_EASE : ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr)
        if (!h->started) h->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr)
        if (!h->started) h->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    // With a duration argument of 5, a distance of 10 takes 2 seconds. Sequences are left out
    // because they have no distance of their own.
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr)
        if (!h->started && h->kind == TweenEngine::Kind::Value) h->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr) {
        if (!h->started) {
            // Keeps the stored count at -1 or at least 1: -5 becomes -1, 0 becomes 1 and 3 stays
            // 3.
            h->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            h->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    // Has no started check, unlike the delay and loops, so the clock can be switched while the
    // tween runs.
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr) h->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetUpdate(UpdatePhase phase) {
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr) h->phase = phase;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr)
        h->target = target ? target->Id() : ObjectId{};
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr) {
        // Must be read before the move below, which leaves the callback in an unspecified state.
        // Passing an empty callback clears both the flag and the stored function.
        h->hasOnUpdate = static_cast<bool>(callback);
        mEngine->C(mIndex).onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // One callback is kept per tween, so a second call replaces the first.
    if (mEngine && mEngine->Find(mIndex, mGeneration)) mEngine->C(mIndex).onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (mEngine && mEngine->Find(mIndex, mGeneration)) mEngine->C(mIndex).onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!mEngine || !mEngine->FindRoot(mIndex, mGeneration, "Kill")) return;
    if (complete) {
        mEngine->CompleteSlot(mIndex);
    } else {
        mEngine->KillSlot(mIndex);
    }
}

void Tween::Complete() {
    if (mEngine && mEngine->FindRoot(mIndex, mGeneration, "Complete")) mEngine->CompleteSlot(mIndex);
}

void Tween::Rewind(bool includeDelay) {
    if (mEngine && mEngine->FindRoot(mIndex, mGeneration, "Rewind")) mEngine->RewindSlot(mIndex, includeDelay);
}

void Tween::Play() {
    // Only the flag changes, here and in Pause; the time already played is left alone.
    if (TweenEngine::Hot* h = mEngine ? mEngine->FindRoot(mIndex, mGeneration, "Play") : nullptr) h->playing = true;
}

void Tween::Pause() {
    if (TweenEngine::Hot* h = mEngine ? mEngine->FindRoot(mIndex, mGeneration, "Pause") : nullptr) h->playing = false;
}

float Tween::Duration() const {
    const TweenEngine::Hot* h = mEngine ? mEngine->Find(mIndex, mGeneration) : nullptr;
    // Until a speed-based tween starts, its duration field holds a speed, so 0 is returned instead
    // of a number that would be misread as seconds.
    if (!h || (h->speedBased && !h->started)) return 0;
    return h->duration;
}

} // namespace Platform
