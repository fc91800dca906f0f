// A handle to a sequence: tweens, pauses and callbacks laid out on one timeline. The sequence owns the tweens
// added to it (their own controls are ignored; control the sequence). It is built before it starts: items
// added once it has started are refused with a log line.
#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace Platform {

class Sequence : public Tween {
public:
    Sequence() = default;

    /// At the current end of the timeline.
    Sequence& Append(const Tween& tween);
    /// At the same time as the item added last by Append, Join or Insert.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    /// Shifts everything already laid out later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The options that make sense for a sequence, typed for chaining. A sequence's own time is linear.
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled = true) {
        Tween::SetUnscaled(unscaled);
        return *this;
    }
    Sequence& SetUpdate(UpdatePhase phase) {
        Tween::SetUpdate(phase);
        return *this;
    }
    Sequence& SetTarget(const Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return *this;
    }

private:
    friend class TweenEngine;
    using Tween::Tween;
};

} // namespace Platform
