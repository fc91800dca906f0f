/*
 * Advances pooled tweens and sequences by frame deltas and writes the blended values through their
 * setters. A new slot waits in the incoming list until RunPass hands it to the list of its update
 * phase; the pass then takes a root through its delay, Start, Apply or AdvanceSequence, and
 * Finish. A sequence moves its children itself through MoveItems and GotoChild, so nested tweens
 * leave the pass lists. Getters, setters and callbacks may kill the tween being worked on, hence
 * the Alive checks after them. Enter and Leave bracket such work, and killed slots are recycled
 * when the outermost Leave runs.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

namespace Platform {

namespace {

// The results match LIST_NORMAL, LIST_LATE and LIST_MANUAL and index mLists directly. Fixed shares
// the normal list.
std::uint8_t ListOf(UpdatePhase phase) {
    switch (phase) {
    case UpdatePhase::Late:
        return 1;
    case UpdatePhase::Manual:
        return 2;
    case UpdatePhase::Normal:
    case UpdatePhase::Fixed:
        break;
    }
    return 0;
}

Quat AsQuat(const TweenValue& t) { return TweenTraits<Quat>::Unpack(t); }

// Gives Start the length to divide by the speed. Rotations measure in degrees, so a speed-based
// rotation runs in degrees per second; the other blends use the straight-line distance over four
// components.
float Distance(TweenBlend blend, const TweenValue& a, const TweenValue& b) {
    if (blend == TweenBlend::Slerp) {
        // A quaternion and its negative are the same rotation, so the absolute value picks the
        // shorter arc. The min keeps a dot product rounded above 1 from turning acos into NaN.
        const float d = std::min(1.0f, std::fabs(glm::dot(AsQuat(a), AsQuat(b))));
        return glm::degrees(2.0f * std::acos(d));
    }
    float sum = 0;
    for (int k = 0; k < 4; ++k) sum += (b.v[k] - a.v[k]) * (b.v[k] - a.v[k]);
    return std::sqrt(sum);
}

// A uniform height and a uniform angle around the axis spread directions evenly over the sphere,
// which three random components scaled to length 1 would not.
Vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

} // namespace

TweenEngine::TweenEngine(World& world) : mWorld(world) { world.AddSystem(*this); }

TweenEngine::~TweenEngine() { mWorld.RemoveSystem(*this); }

// ---- creation ----

std::uint32_t TweenEngine::Allocate(Kind kind) {
    // Recycled slots go first. Storage grows by whole chunks that stay where they are, so a Hot or
    // Cold reference held across a callback survives tweens created inside it. With chunks of 256,
    // index 256 is the first to need a second one.
    std::uint32_t i;
    if (!mFree.empty()) {
        i = mFree.back();
        mFree.pop_back();
    } else {
        i = mCount++;
        if (i / CHUNK >= mHot.size()) {
            mHot.push_back(std::make_unique<Hot[]>(CHUNK));
            mCold.push_back(std::make_unique<Cold[]>(CHUNK));
        }
    }
    Hot& h = H(i);
    // The generation outlives the reset; starting again at 1 could let an old handle match the new
    // tween.
    const std::uint32_t generation = h.generation;
    h = Hot{};
    h.generation = generation;
    h.state = State::Alive;
    h.kind = kind;
    h.ease = kind == Kind::Sequence ? Ease::Linear : DEFAULT_EASE;
    // Inside a pass the tween is held back to the next frame, so a callback that creates tweens
    // cannot have them advanced in the current one.
    h.firstFrame = mWorld.GetClock().frameCount + (mPassDepth > 0 ? 1 : 0);
    h.list = LIST_INCOMING;
    Cold& c = C(i);
    // Just the plain fields need a reset here: FlushFree has already emptied the functions, the
    // path and the items of a recycled slot.
    c.length = 0;
    c.lastStart = 0;
    c.local = 0;
    c.loop = 0;
    c.freshLoop = true;
    c.done = false;
    mIncoming.push_back(i);
    ++mAlive;
    return i;
}

Tween TweenEngine::MakeValue(const Object* target, TweenBlend blend, std::function<TweenValue()> get,
                             std::function<void(const TweenValue&)> set, const TweenValue& end, float duration) {
    // Written as a negation so that NaN is caught along with negative durations.
    if (!(duration >= 0)) {
        mWorld.GetLog().Error(Format("Tween{0}: duration {1} is not a length of time; using 0",
                                     Where(target ? target->Id() : ObjectId{}), duration));
        duration = 0;
    }
    const std::uint32_t i = Allocate(Kind::Value);
    Hot& h = H(i);
    h.blend = blend;
    h.end = end;
    h.duration = duration;
    h.set = std::move(set);
    if (target) h.target = target->Id();
    if (blend == TweenBlend::Shake) h.ease = Ease::Linear;
    C(i).get = std::move(get);
    return Tween(this, i, h.generation);
}

Tween TweenEngine::Float(const Object* target, float from, float to, float duration,
                         std::function<void(float)> onValue) {
    return To(
        target, [from] { return from; }, [cb = std::move(onValue)](float v) { cb(v); }, to, duration);
}

// Fills the slot's path with offsets from the rest position, which ApplyFraction later walks at an
// even pace. Vibrato 10 over 0.5 seconds gives 5 swings and so 6 points: zero, four offsets and
// zero. With fadeOut the four are scaled by 0.8, 0.6, 0.4 and 0.2.
void TweenEngine::BuildShakePath(std::uint32_t index, float duration, const Vec3& strength, int vibrato,
                                 float randomness, bool fadeOut) {
    std::vector<Vec3>& path = C(index).path;
    Random& random = mWorld.GetRandom();
    // At least two swings, so that even a very short shake has one offset between its two zero
    // ends.
    const int swings = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
    path.clear();
    path.reserve(static_cast<std::size_t>(swings) + 1);
    path.push_back({0, 0, 0});
    Vec3 direction = RandomDirection(random);
    for (int k = 1; k < swings; ++k) {
        // Swing back across the rest point, turned off the straight line by up to `randomness` degrees.
        Vec3 axis = glm::cross(direction, RandomDirection(random));
        // Two nearly parallel directions have no usable cross product, and normalizing it would
        // divide by almost zero. The Y axis stands in, and if the direction itself is vertical,
        // the X axis, which is then at right angles to it.
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(direction, Vec3{0, 1, 0});
        if (glm::dot(axis, axis) < 1e-8f) axis = Vec3{1, 0, 0};
        const float turn = glm::radians(random.Range(-randomness, randomness));
        direction = glm::normalize(glm::angleAxis(turn, glm::normalize(axis)) * -direction);
        const float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(swings) : 1.0f;
        path.push_back(direction * strength * fade);
    }
    path.push_back({0, 0, 0});
}

Sequence TweenEngine::NewSequence() {
    const std::uint32_t i = Allocate(Kind::Sequence);
    return Sequence(this, i, H(i).generation);
}

// ---- look-ups ----

TweenEngine::Hot* TweenEngine::Find(std::uint32_t index, std::uint32_t generation) {
    // The range check comes first because H would index a chunk that does not exist. KillSlot
    // raises the generation, so a handle goes stale at the kill and not when the slot is reused.
    if (index >= mCount) return nullptr;
    Hot& h = H(index);
    return h.state == State::Alive && h.generation == generation ? &h : nullptr;
}

const TweenEngine::Hot* TweenEngine::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= mCount) return nullptr;
    const Hot& h = H(index);
    return h.state == State::Alive && h.generation == generation ? &h : nullptr;
}

TweenEngine::Hot* TweenEngine::FindRoot(std::uint32_t index, std::uint32_t generation, const char* control) {
    Hot* h = Find(index, generation);
    // The parent sets a child's position from its own timeline, so a control applied to the child
    // alone would put the two out of step.
    if (h && h->parent != NONE) {
        mWorld.GetLog().Error(Format("Tween{0}: {1} on a tween inside a sequence is ignored; control the sequence",
                                     Where(h->target), control));
        return nullptr;
    }
    return h;
}

std::string TweenEngine::Where(ObjectId target) const {
    // An empty or unresolved id leaves a null pointer, both casts then give null, and the log line
    // simply names no place.
    const Object* o = target ? mWorld.Resolve(target) : nullptr;
    if (const auto* object = dynamic_cast<const SceneObject*>(o)) return " on " + object->Path();
    if (const auto* c = dynamic_cast<const Component*>(o))
        return " on " + c->Type().Name() + " of " + c->Owner().Path();
    return "";
}

bool TweenEngine::TargetAlive(ObjectId id) const {
    const Object* o = mWorld.Resolve(id);
    // An object waiting to be destroyed already counts as gone, so the setter is not called on it
    // during that time.
    return o && !o->IsDestroyPending();
}

double TweenEngine::Total(std::uint32_t i) const {
    const Hot& h = H(i);
    // Returned before the multiplication, as a negative count would give a negative total.
    // Infinity also makes the end test in UpdateRoot fail for as long as the tween loops.
    if (h.loops < 0) return std::numeric_limits<double>::infinity();
    const double length = h.kind == Kind::Sequence ? C(i).length : static_cast<double>(h.duration);
    return length * h.loops;
}

// ---- passes ----

void TweenEngine::OnTweens() {
    const Clock& clock = mWorld.GetClock();
    RunPass(LIST_NORMAL, clock.deltaTime, clock.unscaledDeltaTime);
}

void TweenEngine::OnLateTweens() {
    const Clock& clock = mWorld.GetClock();
    RunPass(LIST_LATE, clock.deltaTime, clock.unscaledDeltaTime);
}

void TweenEngine::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    RunPass(LIST_MANUAL, deltaTime, unscaledDeltaTime);
}

void TweenEngine::Distribute() {
    if (mIncoming.empty()) return;
    const std::uint64_t frame = mWorld.GetClock().frameCount;
    // Entries that must wait are moved to the front in their old order, and the resize drops the
    // rest.
    std::size_t keep = 0;
    for (std::size_t k = 0; k < mIncoming.size(); ++k) {
        const std::uint32_t i = mIncoming[k];
        Hot& h = H(i);
        if (h.state != State::Alive || h.list != LIST_INCOMING) continue; // killed or nested meanwhile
        if (h.firstFrame > frame) {
            mIncoming[keep++] = i;
            continue;
        }
        h.list = ListOf(h.phase);
        mLists[h.list].push_back(i);
    }
    mIncoming.resize(keep);
}

void TweenEngine::RunPass(std::uint8_t list, float deltaTime, float unscaledDeltaTime) {
    Enter();
    ++mPassDepth;
    Distribute();
    // Tweens added during the pass go to the incoming list, so this count covers every tween due now.
    const std::size_t count = mLists[list].size();
    for (std::size_t k = 0; k < count; ++k) {
        // Indexed afresh on each turn: a callback may call ManualUpdate, whose Distribute can
        // append to the lists and move their storage.
        const std::uint32_t i = mLists[list][k];
        Hot& h = H(i);
        if (h.list != list) {
            mDirty[list] = true;
            continue;
        }
        if (ListOf(h.phase) != list) { // its update phase changed: it joins its new pass from the next one
            h.list = LIST_INCOMING;
            mIncoming.push_back(i);
            mDirty[list] = true;
            continue;
        }
        if (h.target && !TargetAlive(h.target)) { // paused ones too
            KillSlot(i);
            continue;
        }
        if (h.playing) UpdateRoot(i, h.unscaled ? unscaledDeltaTime : deltaTime);
    }
    // Compacting waits for the outermost pass, because a nested one would shift entries under the
    // loop still walking the list.
    --mPassDepth;
    if (mPassDepth == 0)
        for (std::uint8_t l = 0; l < 3; ++l)
            if (mDirty[l]) Compact(l);
    Leave();
}

void TweenEngine::Compact(std::uint8_t list) {
    // Stable, so that of two tweens writing the same value the newer one still writes last.
    std::vector<std::uint32_t>& v = mLists[list];
    std::size_t w = 0;
    for (std::size_t r = 0; r < v.size(); ++r)
        if (H(v[r]).list == list) v[w++] = v[r];
    v.resize(w);
    mDirty[list] = false;
}

// Takes one root through a frame: delay, start, move, on-update, then finish. It relies on RunPass
// having called Enter, so the slot is not recycled even if a callback kills it.
void TweenEngine::UpdateRoot(std::uint32_t i, float dt) {
    Hot& h = H(i);
    if (h.delayElapsed < h.delay) {
        // With a delay of 0.5, 0.4 already waited and a frame of 0.3, the sum is 0.7 and the tween
        // itself advances by 0.2.
        h.delayElapsed += dt;
        if (h.delayElapsed < h.delay) return;
        dt = h.delayElapsed - h.delay; // the rest of the frame goes to the tween itself
        h.delayElapsed = h.delay;
    }
    if (!h.started && !Start(i)) return;
    bool done;
    if (h.kind == Kind::Value) {
        h.elapsed += dt;
        const double total = Total(i);
        done = h.elapsed >= total;
        Apply(i, done ? total : h.elapsed);
    } else {
        AdvanceSequence(i, dt, true);
        done = C(i).done;
    }
    if (!Alive(i)) return;
    if (h.hasOnUpdate) {
        C(i).onUpdate();
        if (!Alive(i)) return;
    }
    if (done) Finish(i);
}

// Fixes what is known only at the first advance: item order for a sequence; start value, absolute
// end and real duration for a value tween. Returns false if the getter killed the tween, and the
// caller must then leave it alone.
bool TweenEngine::Start(std::uint32_t i) {
    Hot& h = H(i);
    if (h.kind == Kind::Sequence) {
        // Stable, in place (no scratch buffer): timelines are short and mostly appended in order already.
        std::vector<Item>& items = C(i).items;
        for (auto it = items.begin(); it != items.end(); ++it) {
            // Starts of 0, 2, 1: for the third item upper_bound finds the 2, and the rotate moves
            // the 1 in front of it. Equal starts keep the order in which they were added.
            const auto at = std::upper_bound(items.begin(), it, it->start,
                                             [](double start, const Item& item) { return start < item.start; });
            std::rotate(at, it, it + 1);
        }
    } else {
        Cold& c = C(i);
        const TweenValue current = c.get ? c.get() : TweenValue{};
        if (!Alive(i)) return false;
        h.start = current;
        // Must come before the speed step, which measures the distance to the absolute end. A
        // rotation offset is multiplied on the right, so it turns about the object's own current
        // axes. A shake has no end to shift.
        if (h.relative) {
            if (h.blend == TweenBlend::Slerp) {
                h.end = TweenTraits<Quat>::Pack(AsQuat(current) * AsQuat(h.end));
            } else if (h.blend == TweenBlend::Lerp) {
                for (int k = 0; k < 4; ++k) h.end.v[k] += current.v[k];
            }
        }
        if (h.speedBased && h.blend != TweenBlend::Shake) {
            const float speed = h.duration;
            if (speed > 0) {
                // From 0 to 10 at speed 4 becomes a duration of 2.5 seconds.
                h.duration = Distance(h.blend, h.start, h.end) / speed;
            } else {
                mWorld.GetLog().Error(
                    Format("Tween{0}: speed {1} is not a speed; the tween jumps to its end", Where(h.target), speed));
                h.duration = 0;
            }
        }
    }
    if (h.loops < 0 && (h.kind == Kind::Sequence ? C(i).length : h.duration) <= 0) {
        // An endless loop that takes no time would never let the frame end.
        mWorld.GetLog().Error(
            Format("Tween{0}: endless loops of a tween that takes no time; playing it once", Where(h.target)));
        h.loops = 1;
    }
    h.started = true;
    return true;
}

// ---- values ----

void TweenEngine::Apply(std::uint32_t i, double position) {
    Hot& h = H(i);
    const double d = h.duration;
    float t;
    if (d <= 0) {
        // Without a duration the tween shows where its last loop ends: two Yoyo loops finish back
        // at the start, one or three at the end.
        const std::int32_t last = h.loops > 0 ? h.loops - 1 : 0;
        t = h.loopType == LoopType::Yoyo && (last & 1) ? 0.0f : 1.0f;
    } else {
        double loop, local;
        // At the exact end floor would open a loop that does not exist. For three loops of 1
        // second, position 3 would give loop 3 at 0, the start value; this branch gives loop 2 at
        // its full length.
        if (h.loops >= 0 && position >= d * h.loops) {
            loop = h.loops - 1;
            local = d;
        } else {
            loop = std::floor(position / d);
            local = position - loop * d;
        }
        t = static_cast<float>(std::clamp(local / d, 0.0, 1.0));
        // Flipped before easing, so the way back retraces the forward curve instead of easing
        // anew.
        if (h.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) >= 1.0) t = 1.0f - t;
    }
    ApplyFraction(i, t);
}

void TweenEngine::ApplyFraction(std::uint32_t i, float t) {
    Hot& h = H(i);
    const float e = EaseValue(h.ease, t);
    TweenValue out;
    switch (h.blend) {
    case TweenBlend::Lerp:
        // This form lands exactly on both ends.
        for (int k = 0; k < 4; ++k) out.v[k] = h.start.v[k] * (1.0f - e) + h.end.v[k] * e;
        break;
    case TweenBlend::Slerp:
        // The ends are copied rather than computed, so a finished rotation holds the stored end
        // value without rounding.
        if (e == 0.0f) {
            out = h.start;
        } else if (e == 1.0f) {
            out = h.end;
        } else {
            out = TweenTraits<Quat>::Pack(glm::slerp(AsQuat(h.start), AsQuat(h.end), e));
        }
        break;
    case TweenBlend::Shake: {
        const std::vector<Vec3>& path = C(i).path;
        Vec3 offset{0, 0, 0};
        // Outside the open range the offset stays zero, so the shake rests on its start value. For
        // 6 points and e of 0.5, x is 2.5: halfway between points 2 and 3. The min keeps k + 1
        // inside the path.
        if (path.size() >= 2 && e > 0.0f && e < 1.0f) {
            const float x = e * static_cast<float>(path.size() - 1);
            const std::size_t k = std::min(static_cast<std::size_t>(x), path.size() - 2);
            const float f = x - static_cast<float>(k);
            offset = path[k] * (1.0f - f) + path[k + 1] * f;
        }
        out = h.start;
        for (int k = 0; k < 3; ++k) out.v[k] += offset[k];
        break;
    }
    }
    // The setter is outside code and may kill this tween, so callers check Alive before going on.
    h.set(out);
}

// ---- sequences ----

void TweenEngine::GotoChild(std::uint32_t i, double position, bool fire) {
    Hot& h = H(i);
    if (h.inert || !Alive(i)) return;
    if (h.target && !TargetAlive(h.target)) {
        // Set once and kept, so later moves skip the look-up while the rest of the sequence plays
        // on.
        h.inert = true;
        return;
    }
    const double pos = position - h.delay;
    if (pos < 0) {
        // Back inside the delay: a child that has already written must return to its start value,
        // while one that has not started is left untouched.
        if (h.started) {
            if (h.kind == Kind::Value) {
                h.elapsed = 0;
                Apply(i, 0);
            } else {
                RewindSequence(i);
            }
        }
        h.completeFired = false;
        return;
    }
    if (!h.started && !Start(i)) return;
    const double total = Total(i);
    const bool done = pos >= total;
    if (h.kind == Kind::Value) {
        h.elapsed = done ? total : pos;
        Apply(i, h.elapsed);
    } else if (done) {
        AdvanceSequence(i, std::numeric_limits<double>::infinity(), fire); // to the very end, whatever the rounding
    } else {
        MoveSequenceTo(i, pos, fire);
    }
    if (!Alive(i)) return;
    const bool completes = done && !h.completeFired;
    h.completeFired = done; // also on quiet moves, so that a restart loop completes its items again
    if (!fire) return;
    if (h.hasOnUpdate) {
        C(i).onUpdate();
        if (!Alive(i)) return;
    }
    if (completes && C(i).onComplete) C(i).onComplete();
}

// Spends dt loop by loop. With a length of 2, Restart loops, local at 1.5 and a dt of 1, the items
// move from 1.5 to 2, go back to 0, and then move from 0 to 0.5 with the remaining half second.
void TweenEngine::AdvanceSequence(std::uint32_t i, double dt, bool fire) {
    Hot& h = H(i);
    Cold& c = C(i);
    if (c.done) return;
    const double d = c.length;
    double remaining = std::max(0.0, dt);
    for (;;) {
        const bool backward = h.loopType == LoopType::Yoyo && (c.loop & 1);
        const double from = c.local;
        const bool reachesEnd = remaining >= d - from;
        const double to = reachesEnd ? d : from + remaining;
        remaining = reachesEnd ? remaining - (d - from) : 0.0;
        const bool fresh = c.freshLoop;
        // The new position is stored before the items move, because their callbacks can come back
        // into this sequence and must find it up to date.
        c.freshLoop = false;
        c.local = to;
        h.elapsed += to - from;
        // On a Yoyo return, local still counts upwards and is mirrored onto the timeline: with a
        // length of 2, going from 0.5 to 1 moves the items from 1.5 to 1. The return is silent, so
        // callbacks fire on forward loops alone.
        if (backward) {
            MoveItems(i, d - from, d - to, false, false);
        } else {
            MoveItems(i, from, to, fresh, fire);
        }
        if (!Alive(i) || !reachesEnd) return;
        ++c.loop;
        if (h.loops >= 0 && c.loop >= h.loops) {
            c.done = true;
            return;
        }
        if (h.loopType == LoopType::Restart) {
            MoveItems(i, d, 0, false, false); // every item back to its start, in reverse order
            if (!Alive(i)) return;
        }
        c.local = 0;
        c.freshLoop = true;
        // A sequence of zero length goes on instead, so that its whole loop count is used up in
        // this call.
        if (remaining <= 0 && d > 0) return; // the new loop's first items are due with the next advance
    }
}

// Position counts across loops, like elapsed. Going back from 3 to 1 rewinds to 0 and then
// advances by 1 without firing, so callbacks already run are not repeated.
void TweenEngine::MoveSequenceTo(std::uint32_t i, double position, bool fire) {
    const double now = H(i).elapsed;
    if (position >= now) {
        AdvanceSequence(i, position - now, fire);
    } else {
        RewindSequence(i);
        if (position > 0 && Alive(i)) AdvanceSequence(i, position, false);
    }
}

void TweenEngine::RewindSequence(std::uint32_t i) {
    Hot& h = H(i);
    Cold& c = C(i);
    const bool backward = h.loopType == LoopType::Yoyo && (c.loop & 1);
    MoveItems(i, backward ? c.length - c.local : c.local, 0, false, false);
    c.loop = 0;
    c.local = 0;
    // Makes items at time 0 due again on the next advance.
    c.freshLoop = true;
    c.done = false;
    h.elapsed = 0;
}

// Moves the items between two timeline positions and stops as soon as something kills the
// sequence. Forward order relies on the sort done in Start.
void TweenEngine::MoveItems(std::uint32_t i, double from, double to, bool inclusive, bool fire) {
    Cold& c = C(i);
    const std::size_t n = c.items.size();
    if (to >= from) {
        for (std::size_t k = 0; k < n; ++k) {
            Item& item = c.items[k];
            if (to < item.start) break; // sorted: nothing later is due yet
            if (item.tween == NONE) {
                // The start of the range is left out and its end included, so a callback at 1.0
                // fires when moving from 0.8 to 1.0 and not again from 1.0 to 1.2. Inclusive adds
                // the first instant of a loop, without which a callback at 0 would be missed.
                if (fire && (from < item.start || (inclusive && from == item.start))) {
                    item.callback();
                    if (!Alive(i)) return;
                }
                continue;
            }
            const double end = item.start + item.span;
            // An item that ended before this move needs no more writes. One that ends exactly at
            // from is visited again if the loop is fresh or its end has not been reached yet.
            if (from > end || (from == end && !inclusive && H(item.tween).completeFired)) continue;
            // Past its end the child gets the exact span, since to minus start could round to just
            // below it and leave the child unfinished.
            GotoChild(item.tween, to >= end ? item.span : to - item.start, fire);
            if (!Alive(i)) return;
        }
    } else {
        // Backwards (a restart or a rewind): later items first, so the earliest item's start value wins.
        for (std::size_t k = n; k-- > 0;) {
            Item& item = c.items[k];
            // Callbacks do not run backwards, and items beyond from have not been reached, so
            // there is nothing to undo.
            if (item.tween == NONE || from < item.start) continue;
            GotoChild(item.tween, std::clamp(to - item.start, 0.0, item.span), false);
            if (!Alive(i)) return;
        }
    }
}

// Returns the index to build on, or NONE for a dead or started sequence. Once started, the items
// are sorted and walked by reference, so an insertion would break both.
std::uint32_t TweenEngine::CheckBuildable(const Tween& sequence, const char* what) {
    Hot* s = Find(sequence.mIndex, sequence.mGeneration);
    if (!s) return NONE;
    if (s->started) {
        mWorld.GetLog().Error(Format("Sequence: {0} after the sequence has started is ignored", what));
        return NONE;
    }
    return sequence.mIndex;
}

bool TweenEngine::AddItem(std::uint32_t sequence, double at, const Tween& tween, const char* what) {
    // A handle from another engine counts as inactive, because its index would name an unrelated
    // slot here.
    Hot* child = tween.mEngine == this ? Find(tween.mIndex, tween.mGeneration) : nullptr;
    const char* problem = nullptr;
    if (!child) {
        problem = "is not active";
    } else if (tween.mIndex == sequence) {
        problem = "is the sequence itself";
    } else if (child->parent != NONE) {
        problem = "is already in a sequence";
    } else if (child->started) {
        problem = "has already started";
    }
    const std::string where = child ? Where(child->target) : std::string();
    if (problem) {
        mWorld.GetLog().Error(Format("Sequence: {0} of a tween{1} that {2} is ignored", what, where, problem));
        return false;
    }
    // An endless child would have an infinite span, and the sequence would inherit an infinite
    // length.
    if (child->loops < 0) {
        mWorld.GetLog().Error(Format("Sequence: {0} of an endless tween{1}; it plays one loop", what, where));
        child->loops = 1;
    }
    // The span must be known now, but a speed turns into a duration only when the tween starts.
    if (child->speedBased) {
        mWorld.GetLog().Error(
            Format("Sequence: {0} of a speed-based tween{1}; its duration is taken as seconds", what, where));
        child->speedBased = false;
    }
    // From here the parent moves the child, so it leaves its pass list. The incoming list needs no
    // flag, as Distribute drops entries whose list has changed.
    if (child->list < 3) mDirty[child->list] = true;
    child->list = LIST_NONE;
    child->parent = sequence;
    // The span is fixed at this moment. A delay of 0.5 and two loops of 1 second give 2.5, so
    // placed at 1 the tween makes the sequence at least 3.5 long.
    const double span = child->delay + Total(tween.mIndex);
    Cold& c = C(sequence);
    c.items.push_back({at, span, tween.mIndex, {}});
    c.lastStart = at;
    SetLength(sequence, std::max(c.length, at + span));
    return true;
}

void TweenEngine::AddCallback(std::uint32_t sequence, double at, std::function<void()> callback) {
    if (!callback) return;
    Cold& c = C(sequence);
    // lastStart stays with the last tween added; a callback does not move it.
    c.items.push_back({at, 0, NONE, std::move(callback)});
    SetLength(sequence, std::max(c.length, at));
}

void TweenEngine::SetLength(std::uint32_t sequence, double length) {
    C(sequence).length = length;
    H(sequence).duration = static_cast<float>(length);
}

// ---- controls ----

void TweenEngine::Finish(std::uint32_t i) {
    Cold& c = C(i);
    // Runs while the tween is still alive, so its handle works inside the callback. If the
    // callback kills the tween, the KillSlot below finds it dying and does nothing.
    if (c.onComplete) c.onComplete();
    KillSlot(i);
}

void TweenEngine::KillSlot(std::uint32_t i) {
    Hot& h = H(i);
    if (h.state != State::Alive) return;
    Enter();
    // State and generation change before any callback runs, so a second kill from onKill returns
    // at once and handles no longer find the tween. The functions are kept until FlushFree, since
    // one of them may be running right now.
    h.state = State::Dying;
    ++h.generation;
    if (h.list < 3) mDirty[h.list] = true;
    h.list = LIST_NONE;
    mPendingFree.push_back(i);
    --mAlive;
    Cold& c = C(i);
    // Children die with their sequence, and their on-kill callbacks run before its own.
    for (std::size_t k = 0; k < c.items.size(); ++k)
        if (c.items[k].tween != NONE) KillSlot(c.items[k].tween);
    if (c.onKill) c.onKill();
    Leave();
}

void TweenEngine::CompleteSlot(std::uint32_t i) {
    Enter();
    Hot& h = H(i);
    if (h.target && !TargetAlive(h.target)) {
        KillSlot(i);
        Leave();
        return;
    }
    h.delayElapsed = h.delay;
    if (h.started || Start(i)) {
        if (h.kind == Kind::Value) {
            // A duration of 2 with 5 seconds elapsed gives floor(2.5) + 1 = 3 loops, so the tween
            // jumps to second 6.
            if (h.loops < 0) // finish the loop under way
                h.loops = h.duration > 0 ? static_cast<std::int32_t>(std::floor(h.elapsed / h.duration)) + 1 : 1;
            h.elapsed = Total(i);
            Apply(i, h.elapsed);
        } else {
            Cold& c = C(i);
            // A finite count is needed here, or the infinite advance below would not end.
            if (h.loops < 0) h.loops = c.loop + 1;
            AdvanceSequence(i, std::numeric_limits<double>::infinity(), true);
        }
        if (Alive(i) && h.hasOnUpdate) C(i).onUpdate();
        if (Alive(i)) Finish(i);
    }
    Leave();
}

// Pauses the tween and returns it to its start value. With includeDelay the delay is waited again;
// otherwise it counts as already served.
void TweenEngine::RewindSlot(std::uint32_t i, bool includeDelay) {
    Enter();
    Hot& h = H(i);
    h.playing = false;
    h.delayElapsed = includeDelay ? 0.0f : h.delay;
    if (h.started && (!h.target || TargetAlive(h.target))) {
        if (h.kind == Kind::Value) {
            h.elapsed = 0;
            Apply(i, 0);
        } else {
            RewindSequence(i);
        }
    }
    h.elapsed = 0;
    Leave();
}

void TweenEngine::Leave() {
    if (--mDepth == 0 && !mPendingFree.empty()) FlushFree();
}

void TweenEngine::FlushFree() {
    ++mDepth; // destructors of captured state may call back in
    while (!mPendingFree.empty()) {
        // Destructors run below may kill more tweens, which land in mPendingFree; swapping keeps
        // the list being walked unchanged, and the outer loop picks up the newcomers.
        mFreeing.swap(mPendingFree);
        for (std::uint32_t i : mFreeing) {
            Hot& h = H(i);
            h.set = nullptr;
            h.state = State::Free;
            Cold& c = C(i);
            c.get = nullptr;
            c.onUpdate = nullptr;
            c.onComplete = nullptr;
            c.onKill = nullptr;
            c.path.clear();
            c.items.clear();
            // Offered for reuse only after it has been emptied, so a destructor that creates a
            // tween cannot receive a half-cleared slot.
            mFree.push_back(i);
        }
        mFreeing.clear();
    }
    --mDepth;
}

} // namespace Platform
