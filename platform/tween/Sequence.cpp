/*
 * Lays out a timeline by turning each call into a start time and storing the item in the engine's
 * record for this sequence. Every call first asks CheckBuildable for the slot; on NONE, or with no
 * engine, it changes nothing and still returns the sequence, so a chain carries on. Call order
 * matters, because later calls read the length and last start that earlier ones left.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenEngine.h"

namespace Platform {

Sequence& Sequence::Append(const Tween& tween) {
    const std::uint32_t s = mEngine ? mEngine->CheckBuildable(*this, "Append") : TweenEngine::NONE;
    if (s != TweenEngine::NONE) mEngine->AddItem(s, mEngine->C(s).length, tween, "Append");
    return *this;
}

// After appending tweens of 2 and 1 seconds the last start is 2 and the length 3, so a joined
// tween starts at 2.
Sequence& Sequence::Join(const Tween& tween) {
    const std::uint32_t s = mEngine ? mEngine->CheckBuildable(*this, "Join") : TweenEngine::NONE;
    if (s != TweenEngine::NONE) mEngine->AddItem(s, mEngine->C(s).lastStart, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    const std::uint32_t s = mEngine ? mEngine->CheckBuildable(*this, "Insert") : TweenEngine::NONE;
    if (s != TweenEngine::NONE) mEngine->AddItem(s, atSeconds > 0 ? atSeconds : 0.0f, tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    const std::uint32_t s = mEngine ? mEngine->CheckBuildable(*this, "AppendInterval") : TweenEngine::NONE;
    // A pause is only added length. The last start stays put, so a Join right after it still lines
    // up with the tween before the pause.
    if (s != TweenEngine::NONE && seconds > 0) mEngine->SetLength(s, mEngine->C(s).length + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    const std::uint32_t s = mEngine ? mEngine->CheckBuildable(*this, "PrependInterval") : TweenEngine::NONE;
    // Written as a negated test so that NaN is turned away too.
    if (s == TweenEngine::NONE || !(seconds > 0)) return *this;
    TweenEngine::Cold& c = mEngine->C(s);
    for (TweenEngine::Item& item : c.items) item.start += seconds;
    // Has to move with the items, or the next Join would start `seconds` too early.
    c.lastStart += seconds;
    mEngine->SetLength(s, c.length + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    const std::uint32_t s = mEngine ? mEngine->CheckBuildable(*this, "AppendCallback") : TweenEngine::NONE;
    if (s != TweenEngine::NONE) mEngine->AddCallback(s, mEngine->C(s).length, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    const std::uint32_t s = mEngine ? mEngine->CheckBuildable(*this, "InsertCallback") : TweenEngine::NONE;
    if (s != TweenEngine::NONE) mEngine->AddCallback(s, atSeconds > 0 ? atSeconds : 0.0f, std::move(callback));
    return *this;
}

} // namespace Platform
