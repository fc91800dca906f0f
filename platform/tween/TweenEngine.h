// The tween engine of one world: a pool of tweens and sequences, advanced by the world's frame (normal-update
// tweens in the tween pass, late-update ones after the late updates; manual ones only through ManualUpdate).
// Get it with `world.Ensure<TweenEngine>()` (or TweenEngine::Of).
//
// A tween reads its start value when it starts (its first advance after the delay), blends towards its end
// with its easing curve and writes through its setter. A tween bound to a target object is killed quietly
// once the target is destroyed (only on-kill runs); a tween inside a sequence whose target is gone just
// stops writing. Completed tweens are killed and their slots recycled. A tween created during a tween pass
// starts in the next frame. Each advance is absolute (time since the start), so one frame's delta splits
// exactly across delays, loops and sequence items.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

namespace Platform {

class TweenEngine final : public FrameSystem {
public:
    explicit TweenEngine(World& world);
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    static TweenEngine& Of(World& world) { return world.Ensure<TweenEngine>(); }

    /// The generic entry: from the getter's value to `end` through the setter, over `duration` seconds.
    /// `target` (optional) bounds the tween's life; the getter and setter must stay valid while it lives.
    /// Floats, Vec2/3/4 and colours blend per component, quaternions by the shortest arc.
    template <class Getter, class Setter, class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    requires Tweenable<T> Tween To(const Object* target, Getter getter, Setter setter,
                                   const std::type_identity_t<T>& end, float duration) {
        return MakeValue(
            target, TweenTraits<T>::BLEND, [get = std::move(getter)]() mutable { return TweenTraits<T>::Pack(get()); },
            [set = std::move(setter)](const TweenValue& v) mutable { set(TweenTraits<T>::Unpack(v)); },
            TweenTraits<T>::Pack(end), duration);
    }

    /// A float from `from` to `to`, handed to `onValue` on every advance.
    Tween Float(const Object* target, float from, float to, float duration, std::function<void(float)> onValue);

    /// A rotation to Euler angles (degrees), by the shortest arc or, in Fast mode, angle by angle.
    template <class Getter, class Setter>
    Tween EulerTo(const Object* target, Getter getter, Setter setter, const Vec3& endDegrees, float duration,
                  RotateMode mode = RotateMode::Shortest) {
        if (mode == RotateMode::Shortest)
            return To(target, std::move(getter), std::move(setter), EulerDegrees(endDegrees), duration);
        return MakeValue(
            target, TweenBlend::Lerp,
            [get = std::move(getter)]() mutable { return TweenTraits<Vec3>::Pack(ToEulerDegrees(get())); },
            [set = std::move(setter)](const TweenValue& v) mutable { set(EulerDegrees(TweenTraits<Vec3>::Unpack(v))); },
            TweenTraits<Vec3>::Pack(endDegrees), duration);
    }

    /// Shakes a position around its value at the start: `vibrato` swings per second, each up to `strength`
    /// per axis, turned from the opposite of the last swing by up to `randomness` degrees, shrinking to
    /// nothing when `fadeOut`; it ends exactly where it started. The path is drawn from the world's random
    /// generator when the shake is made. Linear easing unless another is set.
    template <class Getter, class Setter>
    Tween Shake(const Object* target, Getter getter, Setter setter, float duration, const Vec3& strength,
                int vibrato = 10, float randomness = 90, bool fadeOut = true) {
        Tween t = MakeValue(
            target, TweenBlend::Shake, [get = std::move(getter)]() mutable { return TweenTraits<Vec3>::Pack(get()); },
            [set = std::move(setter)](const TweenValue& v) mutable { set(TweenTraits<Vec3>::Unpack(v)); }, {},
            duration);
        BuildShakePath(t.mIndex, duration, strength, vibrato, randomness, fadeOut);
        return t;
    }

    Sequence NewSequence();

    /// Advances the tweens whose update phase is Manual.
    void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    /// Tweens and sequences alive, nested ones included.
    std::size_t ActiveCount() const { return mAlive; }

    void OnTweens() override;
    void OnLateTweens() override;

private:
    friend class Tween;
    friend class Sequence;

    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    static constexpr std::uint32_t CHUNK = 256;
    // Lists a root tween can be in: one per pass, the incoming list of new tweens, or none.
    static constexpr std::uint8_t LIST_NORMAL = 0, LIST_LATE = 1, LIST_MANUAL = 2, LIST_INCOMING = 3, LIST_NONE = 4;

    enum class Kind : std::uint8_t { Value, Sequence };
    enum class State : std::uint8_t { Free, Alive, Dying };

    // What an advance of a running value tween reads; the rest lives in Cold.
    struct Hot {
        TweenValue start;
        TweenValue end; // an offset until a relative tween starts
        std::function<void(const TweenValue&)> set;
        double elapsed = 0; // seconds since the start, after the delay
        float duration = 0; // of one loop; a speed until a speed-based tween starts (sequences: Cold::length)
        float delay = 0;
        float delayElapsed = 0;
        std::int32_t loops = 1; // negative: endless
        ObjectId target;
        std::uint64_t firstFrame = 0;
        std::uint32_t generation = 1;
        std::uint32_t parent = NONE;
        State state = State::Free;
        Kind kind = Kind::Value;
        TweenBlend blend = TweenBlend::Lerp;
        Ease ease = DEFAULT_EASE;
        LoopType loopType = LoopType::Restart;
        UpdatePhase phase = UpdatePhase::Normal;
        std::uint8_t list = LIST_NONE;
        bool playing = true;
        bool started = false;
        bool relative = false;
        bool speedBased = false;
        bool unscaled = false;
        bool hasOnUpdate = false;
        bool completeFired = false; // nested: the end has been reached in this pass of the parent
        bool inert = false;         // nested: the target is gone, the tween writes no more
    };

    struct Item {
        double start = 0;
        double span = 0;
        std::uint32_t tween = NONE; // NONE: a callback
        std::function<void()> callback;
    };

    struct Cold {
        std::function<TweenValue()> get;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        std::function<void()> onKill;
        std::vector<Vec3> path;  // shake offsets, first and last zero
        std::vector<Item> items; // sequence timeline, sorted by start when it starts
        double length = 0;       // sequence: seconds of one loop
        double lastStart = 0;    // where Join puts the next item
        double local = 0;        // sequence: progress through the current loop
        std::int32_t loop = 0;   // sequence: loops completed
        bool freshLoop = true;   // sequence: items at the loop's very start are still due
        bool done = false;       // sequence: the last loop has ended
    };

    Tween MakeValue(const Object* target, TweenBlend blend, std::function<TweenValue()> get,
                    std::function<void(const TweenValue&)> set, const TweenValue& end, float duration);
    void BuildShakePath(std::uint32_t index, float duration, const Vec3& strength, int vibrato, float randomness,
                        bool fadeOut);
    std::uint32_t Allocate(Kind kind);

    Hot& H(std::uint32_t i) { return mHot[i / CHUNK][i % CHUNK]; }
    Cold& C(std::uint32_t i) { return mCold[i / CHUNK][i % CHUNK]; }
    const Hot& H(std::uint32_t i) const { return mHot[i / CHUNK][i % CHUNK]; }
    const Cold& C(std::uint32_t i) const { return mCold[i / CHUNK][i % CHUNK]; }
    /// The live slot a handle names, or null.
    Hot* Find(std::uint32_t index, std::uint32_t generation);
    const Hot* Find(std::uint32_t index, std::uint32_t generation) const;
    /// Like Find, for controls: logs and answers null for a tween owned by a sequence.
    Hot* FindRoot(std::uint32_t index, std::uint32_t generation, const char* control);
    bool Alive(std::uint32_t i) const { return H(i).state == State::Alive; }
    bool TargetAlive(ObjectId id) const;
    /// " on Car/Body" for log lines: where a tween writes.
    std::string Where(ObjectId target) const;

    void RunPass(std::uint8_t list, float deltaTime, float unscaledDeltaTime);
    void Distribute();
    void Compact(std::uint8_t list);
    void UpdateRoot(std::uint32_t i, float dt);
    bool Start(std::uint32_t i);
    void Apply(std::uint32_t i, double position);
    void ApplyFraction(std::uint32_t i, float t);
    void GotoChild(std::uint32_t i, double position, bool fire);
    void AdvanceSequence(std::uint32_t i, double dt, bool fire);
    void MoveSequenceTo(std::uint32_t i, double position, bool fire);
    void RewindSequence(std::uint32_t i);
    void MoveItems(std::uint32_t i, double from, double to, bool inclusive, bool fire);
    void Finish(std::uint32_t i);
    void KillSlot(std::uint32_t i);
    void CompleteSlot(std::uint32_t i);
    void RewindSlot(std::uint32_t i, bool includeDelay);
    bool AddItem(std::uint32_t sequence, double at, const Tween& tween, const char* what);
    void AddCallback(std::uint32_t sequence, double at, std::function<void()> callback);
    void SetLength(std::uint32_t sequence, double length);
    std::uint32_t CheckBuildable(const Tween& sequence, const char* what);
    /// Seconds from the start (after the delay) to the end of the last loop; infinite when endless.
    double Total(std::uint32_t i) const;

    // Callbacks may kill, create or complete tweens anywhere; slots freed meanwhile are recycled only once
    // the outermost engine call returns, so no slot is reused while something still works on it.
    void Enter() { ++mDepth; }
    void Leave();
    void FlushFree();

    World& mWorld;
    std::vector<std::unique_ptr<Hot[]>> mHot;
    std::vector<std::unique_ptr<Cold[]>> mCold;
    std::uint32_t mCount = 0;
    std::size_t mAlive = 0;
    std::vector<std::uint32_t> mFree;
    std::vector<std::uint32_t> mPendingFree;
    std::vector<std::uint32_t> mFreeing;
    std::vector<std::uint32_t> mLists[3];
    bool mDirty[3] = {false, false, false};
    std::vector<std::uint32_t> mIncoming;
    int mDepth = 0;
    int mPassDepth = 0;
};

} // namespace Platform
