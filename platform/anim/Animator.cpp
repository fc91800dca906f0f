/*
 * Runs a state machine over animation clips: names become hashes, hashes become indices, and one
 * pass per frame moves the time, takes a transition and poses the objects. Edits to the states,
 * the transitions or the default state just set mDirty; Prepare then rebuilds mInfo, mRules and
 * mDefault, so code that needs those indices calls it first. Enter makes a state current and
 * leaves mEntryDue set for Advance, which delivers the entry through Notify. Listeners run inside
 * that pass and may change the animator, so its state is checked again before the pass goes on.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace Platform {

namespace {
// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNone;
constexpr const char* ANY_STATE_NAME = "*";

std::uint64_t CurrentFrame(const Component& c) { return c.GetWorld().GetClock().frameCount; }
} // namespace

std::string Animator::Where() const { return Format("Animator on '{0}'", Owner().Path()); }

void Animator::AddState(AnimationState state) {
    mStates.push_back(std::move(state));
    mDirty = true;
}

void Animator::AddTransition(AnimatorTransition transition) {
    mTransitions.push_back(std::move(transition));
    mDirty = true;
}

void Animator::SetDefaultState(std::string name) {
    mDefaultState = std::move(name);
    mDirty = true;
}

// The visitor may read or write, so even a recording visit, as when World::Instantiate copies the
// object, forces a rebuild. The current state, triggers and listeners are not visited and so are
// not copied.
void Animator::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("defaultState", mDefaultState);
    v("states", mStates);
    v("transitions", mTransitions);
    // A reader may have replaced any of them.
    mDirty = true;
}

void Animator::Prepare() {
    if (!mDirty) return;
    mDirty = false;
    // This drops the clip bindings too, so Apply looks up the track objects again after a rebuild.
    mInfo.clear();
    mInfo.resize(mStates.size());
    for (std::size_t i = 0; i < mStates.size(); ++i) {
        AnimationState& s = mStates[i];
        StateInfo& info = mInfo[i];
        info.hash = StringToHash(s.name);
        // The first of two equal names wins. Hash 0 hides the second from Find, while its slot
        // keeps mInfo parallel to mStates.
        for (std::size_t j = 0; j < i; ++j)
            if (mInfo[j].hash == info.hash) {
                LogError("{0}: the state '{1}' is there twice; the second is ignored", Where(), s.name);
                info.hash = 0;
                break;
            }
        // The negated test also catches NaN.
        if (!(s.clip.length > 0))
            LogError("{0} state '{1}': the clip length must be above 0; using 1 s", Where(), s.name);
        info.length = s.clip.Length();
        for (AnimationTrack& track : s.clip.tracks)
            if (!std::is_sorted(track.keys.begin(), track.keys.end(),
                                [](const Vec4& a, const Vec4& b) { return a.x < b.x; })) {
                LogError("{0} state '{1}' track '{2}': keys out of time order; sorted", Where(), s.name, track.path);
                // Stable, so keys with equal times keep their order; this changes the clip in
                // mStates itself.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const Vec4& a, const Vec4& b) { return a.x < b.x; });
            }
    }

    mRules.clear();
    for (std::size_t i = 0; i < mTransitions.size(); ++i) {
        const AnimatorTransition& t = mTransitions[i];
        Rule rule;
        const bool any = t.from == ANY_STATE_NAME;
        // Here -1 means both "any state" and "not found", so the check below needs `any` to tell
        // them apart.
        rule.from = any ? -1 : Find(StringToHash(t.from));
        rule.to = Find(StringToHash(t.to));
        rule.trigger = t.trigger.empty() ? 0 : StringToHash(t.trigger);
        rule.exitTime = t.exitTime;
        if ((!any && rule.from < 0) || rule.to < 0) {
            LogError("{0} transitions[{1}]: no state '{2}'; the transition is ignored", Where(), i,
                     (!any && rule.from < 0) ? t.from : t.to);
            continue;
        }
        if (rule.trigger == 0 && rule.exitTime < 0) {
            if (any) {
                LogError("{0} transitions[{1}]: a transition from any state needs a trigger; ignored", Where(), i);
                continue;
            }
            // With no trigger and a negative exit time, Due would have nothing to wait for and
            // would leave the state at once.
            rule.exitTime = 1;
        }
        mRules.push_back(rule);
    }
    // Transitions from any state are checked first.
    std::stable_partition(mRules.begin(), mRules.end(), [](const Rule& r) { return r.from < 0; });

    mDefault = mDefaultState.empty() ? (mStates.empty() ? -1 : 0) : Find(StringToHash(mDefaultState));
    if (mDefault < 0 && !mDefaultState.empty()) {
        LogError("{0}: no default state '{1}'; using the first state", Where(), mDefaultState);
        mDefault = mStates.empty() ? -1 : 0;
    }
    // Indices may have shifted, so the current state is found again by hash and keeps its
    // normalized time. If states A, B become X, A, B while B is current, mCurrent goes from 1 to
    // 2.
    mCurrent = mCurrentHash ? Find(mCurrentHash) : -1;
    if (mCurrent < 0) mCurrentHash = 0;
}

// Searches mInfo, so Prepare must have run. The test for 0 keeps ignored duplicates from being
// found.
int Animator::Find(std::int32_t hash) const {
    if (hash == 0) return -1;
    for (std::size_t i = 0; i < mInfo.size(); ++i)
        if (mInfo[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Hashes the names in mStates instead of using mInfo, so it also answers correctly before Prepare
// has run.
bool Animator::HasState(std::int32_t hash) const {
    return std::any_of(mStates.begin(), mStates.end(),
                       [&](const AnimationState& s) { return StringToHash(s.name) == hash; });
}

const std::string& Animator::CurrentStateName() const {
    for (const AnimationState& s : mStates)
        if (mCurrentHash != 0 && StringToHash(s.name) == mCurrentHash) return s.name;
    return kNone;
}

// `state` must be a valid index into mInfo, as Find or mDefault gives after Prepare.
void Animator::Enter(int state) {
    mCurrent = state;
    mCurrentHash = mInfo[static_cast<std::size_t>(state)].hash;
    mNormalizedTime = 0;
    mEnteredFrame = CurrentFrame(*this);
    // Listeners are not called here. A second Enter before the next Notify replaces this one,
    // whose entry is then not reported.
    mEntryDue = true;
}

void Animator::Play(std::string_view state) {
    Prepare();
    const int i = Find(StringToHash(state));
    if (i < 0) {
        LogError("{0}: no state '{1}' to play", Where(), state);
        return;
    }
    Enter(i);
}

void Animator::Play(std::int32_t stateHash) {
    Prepare();
    const int i = Find(stateHash);
    if (i < 0) {
        LogError("{0}: no state #{1} to play", Where(), stateHash);
        return;
    }
    Enter(i);
}

// mRules holds just the accepted transitions, so a trigger named only by an ignored one counts as
// unknown.
bool Animator::KnownTrigger(std::int32_t hash) const {
    return std::any_of(mRules.begin(), mRules.end(), [&](const Rule& r) { return r.trigger == hash; });
}

void Animator::SetTrigger(std::string_view name) {
    Prepare();
    // Checked here as well as in the hash overload so that the log can show the name.
    if (!KnownTrigger(StringToHash(name))) {
        LogError("{0}: no transition uses the trigger '{1}'", Where(), name);
        return;
    }
    SetTrigger(StringToHash(name));
}

void Animator::SetTrigger(std::int32_t hash) {
    Prepare();
    if (!KnownTrigger(hash)) {
        LogError("{0}: no transition uses the trigger #{1}", Where(), hash);
        return;
    }
    // Held at most once, so setting a trigger twice before it is consumed fires one transition.
    if (!IsTriggerSet(hash)) mTriggers.push_back(hash);
}

void Animator::ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
void Animator::ResetTrigger(std::int32_t hash) { std::erase(mTriggers, hash); }

bool Animator::IsTriggerSet(std::int32_t hash) const {
    return std::find(mTriggers.begin(), mTriggers.end(), hash) != mTriggers.end();
}

std::uint64_t Animator::AddStateEnterListener(const Component& owner, std::int32_t stateHash,
                                              StateEnterListener listener) {
    const std::uint64_t id = mNextListener++;
    mListeners.push_back({id, HandleBase(&owner), stateHash, std::move(listener)});
    return id;
}

void Animator::RemoveStateEnterListener(std::uint64_t id) {
    std::erase_if(mListeners, [&](const Listener& l) { return l.id == id; });
}

void Animator::RemoveStateEnterListeners(const Component& owner) {
    std::erase_if(mListeners, [&](const Listener& l) { return l.owner.Id() == owner.Id(); });
}

bool Animator::Notify() {
    // Cleared before the calls, so a listener that plays a state sets it again for a later pass.
    mEntryDue = false;
    const std::int32_t state = mCurrentHash;
    // A listener may destroy this animator; a local handle can still be asked afterwards, a member
    // could not.
    const HandleBase self(this);
    std::erase_if(mListeners, [](const Listener& l) { return l.owner.GetObject() == nullptr; });
    // Listeners may add or remove listeners, play states or switch this animator off: work on copies.
    std::vector<std::uint64_t> due;
    for (const Listener& l : mListeners)
        if (l.state == ANY_STATE || l.state == state) due.push_back(l.id);
    for (std::uint64_t id : due) {
        // A listener removed by an earlier call is skipped; one added meanwhile is not in `due`
        // and waits for a later entry.
        auto it = std::find_if(mListeners.begin(), mListeners.end(), [&](const Listener& l) { return l.id == id; });
        if (it == mListeners.end() || !it->owner.GetObject()) continue;
        // A copy, because a listener that removes itself would otherwise destroy the function
        // while it runs.
        StateEnterListener call = it->call;
        call(*this, state);
        if (!self.GetObject() || !IsLive()) return false;
    }
    return true;
}

const Animator::Rule* Animator::Due() const {
    for (const Rule& r : mRules) {
        if (r.from >= 0 && r.from != mCurrent) continue;
        if (r.trigger != 0 && !IsTriggerSet(r.trigger)) continue;
        // With exitTime 0.5, a time of 0.4 skips the rule and leaves its trigger set; 0.5 lets it
        // through.
        if (r.exitTime >= 0 && mNormalizedTime < r.exitTime) continue;
        return &r;
    }
    return nullptr;
}

void Animator::Apply() {
    if (mCurrent < 0) return;
    const auto i = static_cast<std::size_t>(mCurrent);
    const AnimationState& state = mStates[i];
    if (state.clip.tracks.empty()) return;
    ClipBinding& binding = mInfo[i].binding;
    if (!binding.Bound()) binding.Bind(state.clip, Owner(), Format("{0} state '{1}'", Where(), state.name));
    binding.Apply(state.clip, state.clip.ClipSeconds(mNormalizedTime));
}

void Animator::Advance(float deltaTime, std::uint64_t frame) {
    Prepare();
    if (mCurrent < 0) return;
    if (mEntryDue && !Notify()) return;
    if (mCurrent < 0) return;
    if (mEnteredFrame != frame) {
        const auto i = static_cast<std::size_t>(mCurrent);
        // With deltaTime 0.5, speed 2 and length 4 this adds 0.25.
        mNormalizedTime += deltaTime * mStates[i].speed / mInfo[i].length;
    }
    if (const Rule* rule = Due()) {
        if (rule->trigger != 0) ResetTrigger(rule->trigger);
        Enter(rule->to);
        // Poses the new state at time 0 before its listeners run, since one of them may destroy
        // the animator.
        Apply();
        Notify();
        return;
    }
    Apply();
}

void Animator::OnEnable() {
    // Must come first, because mDefault is read below.
    Prepare();
    mTriggers.clear();
    mCurrentHash = 0;
    mCurrent = -1;
    mNormalizedTime = 0;
    if (mDefault >= 0) Enter(mDefault);
    AnimationSystem::Of(GetWorld()).Add(*this);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = GetWorld().Service<AnimationSystem>()) system->Remove(*this);
}

VELMORA_REGISTER(Animator)

} // namespace Platform
