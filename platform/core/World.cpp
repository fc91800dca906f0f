/*
 * Keeps the objects of a running world addressable by id and drives them through creation,
 * activation, per-frame updates and destruction. Step sets the clock, then runs starts, updates,
 * routines, delayed calls and late work in a fixed order, and carries out queued destroys and a
 * requested scene load last. Activation flows down the hierarchy into RefreshLive, which fires the
 * enable and disable hooks and puts components on the start queue and tick lists. Hooks can change
 * the world at almost any point, so loops here work on snapshots, ids or indices, and flags are
 * set before the hook they guard.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/core/SceneManager.h"

namespace Platform {

namespace {
// One pointer per thread, so worlds stepping on different threads do not see each other. It is
// changed only by WorldScope.
thread_local World* tCurrent = nullptr;

// The list is a function-local static, built on first use, so a registration made during static
// initialisation finds it ready whatever the order of the source files.
std::vector<World::StartupHook>& StartupHooks() {
    static std::vector<World::StartupHook> hooks;
    return hooks;
}
} // namespace

// The counter is shared by all worlds and threads, hence the atomic. A type keeps the same slot
// number in every world, while each world sizes its own tables to fit.
std::size_t NextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Without a current world on this thread every id reads as null, so handles need a WorldScope
// outside of Step.
Object* ResolveObject(ObjectId id) {
    World* world = tCurrent;
    return world ? world->Resolve(id) : nullptr;
}

// Scopes nest: each remembers the world it replaced and puts it back. They must therefore end in
// reverse order, on the thread that opened them.
WorldScope::WorldScope(World& world) : mPrevious(tCurrent) { tCurrent = &world; }
WorldScope::~WorldScope() { tCurrent = mPrevious; }

World* World::Current() { return tCurrent; }

namespace {
// Serials start at 1, so an id whose world field is 0 never matches a real world.
std::uint32_t NextWorldSerial() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}
} // namespace

World::World(WorldOptions options)
    : mOptions(std::move(options)), mSerial(NextWorldSerial()), mRandom(mOptions.seed), mRoutines(*this),
      mScenes(std::make_unique<SceneManager>(*this)) {
    if (mOptions.contentDir.empty()) mOptions.contentDir = VELMORA_CONTENT_DIR;
    mLog.SetEcho(mOptions.echoLog);
    mLog.SetCapture(mOptions.captureLog);
    mSlots.resize(1); // index 0 is "none"
}

// Hooks run during teardown, so the world is made current first. Clearing the keep-on-load marks
// lets DestroySceneObjects take every root, and services go after the objects so that OnDestroy
// can still reach them.
World::~World() {
    WorldScope scope(*this);
    for (auto& root : mRoots) root->mKeepOnLoad = false;
    DestroySceneObjects();
    mServices.clear();
}

void World::RegisterStartup(StartupHook hook) { StartupHooks().push_back(hook); }

// The flag is set before the hooks run, so a hook that calls Boot or Step does not start them
// again. A hook registered after this point does not run for this world.
void World::Boot() {
    if (mBooted) return;
    mBooted = true;
    WorldScope scope(*this);
    for (StartupHook hook : StartupHooks()) hook(*this);
}

// ---- object table ----

void World::Register(Object& object) {
    std::uint32_t index;
    // Freed indices are used again, last freed first. The slot's generation was raised on release,
    // so ids of the former occupant stay dead.
    if (!mFreeSlots.empty()) {
        index = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mSlots.size());
        mSlots.push_back({});
    }
    mSlots[index].object = &object;
    object.mWorld = this;
    object.mId = {index, mSlots[index].generation, mSerial};
    ++mLiveObjects;
}

void World::ReleaseSlot(Object& object) {
    const ObjectId id = object.mId;
    // The slot must still point at this very object, which makes a second release a no-op and
    // keeps it from freeing a slot that has a new occupant.
    if (!id || id.index >= mSlots.size() || mSlots[id.index].object != &object) return;
    mSlots[id.index].object = nullptr;
    ++mSlots[id.index].generation;
    mFreeSlots.push_back(id.index);
    --mLiveObjects;
}

// An id is valid only if index, generation and world all match. For example, after the object with
// index 5, generation 1 is released, the slot holds generation 2, so the old id gives null even
// when a new object sits at index 5. The serial rejects an id from another world with the same
// index and generation.
Object* World::Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= mSlots.size() || id.world != mSerial) return nullptr;
    const Slot& slot = mSlots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

// The object gets its id here but is not yet in the hierarchy and no hook runs; the caller owns it
// until Adopt.
std::unique_ptr<SceneObject> World::MakeObject(std::string name) {
    std::unique_ptr<SceneObject> object(new SceneObject());
    object->mName = std::move(name);
    object->mPlacement = std::make_unique<Placement>(*object);
    Register(*object);
    return object;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto object = MakeObject(std::move(name));
    SceneObject* raw = object.get();
    Adopt(std::move(object), parent);
    return raw;
}

// Everything a hook might look at (owner, type, id, place in the list) is set before RefreshLive,
// which may call OnCreate at once. On a staged or inactive owner the hooks wait for activation.
void World::AttachComponent(SceneObject& owner, std::unique_ptr<Component> component) {
    component->mOwner = &owner;
    component->mType = &component->Type();
    Register(*component);
    Component* raw = component.get();
    owner.mComponents.push_back(std::move(component));
    NoteChange();
    if (!owner.mStaged && owner.mActiveInHierarchy) RefreshLive(*raw);
}

void World::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject* raw = object.get();
    raw->mParent = parent;
    NoteChange();
    if (parent) {
        parent->mChildren.push_back(std::move(object));
    } else {
        mRoots.push_back(std::move(object));
    }
    // Under a staged parent the subtree stays staged too, and its hooks wait until the whole tree
    // is handed over.
    if (parent && parent->mStaged) return;
    // The marks are cleared on the whole subtree before any hook runs: a hook may add a component
    // to a descendant, and AttachComponent holds back hooks while the owner is staged.
    std::vector<SceneObject*> stack{raw};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->mStaged = false;
        for (auto& c : o->mChildren) stack.push_back(c.get());
    }
    RefreshActive(*raw);
}

SceneObject* World::AddBuilt(std::unique_ptr<SceneObject> root, SceneObject* parent) {
    VELMORA_CHECK(root && root->mStaged && !root->mParent && root->HasWorld() && &root->GetWorld() == this,
                  "AddBuilt takes a root built for this world and not yet handed over");
    SceneObject* raw = root.get();
    Adopt(std::move(root), parent);
    return raw;
}

// Only unlinks: no hooks run and ids stay valid. Ownership passes to the caller, and dropping the
// result frees the object.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    auto& siblings = object.mParent ? object.mParent->mChildren : mRoots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    VELMORA_CHECK(it != siblings.end(), "object is not among its parent's children");
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    object.mParent = nullptr;
    NoteChange();
    return owned;
}

SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : mRoots) {
        if (root->mName != head || root->IsDestroyPending()) continue;
        if (slash == std::string_view::npos) return root.get();
        // Root names need not be unique. If the first "A" has no "B", a search for "A/B" goes on
        // to the next root named "A".
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// ---- activation ----

void World::RefreshActive(SceneObject& object) {
    const bool parentActive = object.mParent ? object.mParent->mActiveInHierarchy : true;
    const bool active = parentActive && object.mActiveSelf && !object.mStaged;
    if (active == object.mActiveInHierarchy) return;
    if (active) {
        NotifyActivation(object);
    } else {
        Deactivate(object);
    }
}

void World::NotifyActivation(SceneObject& object) {
    // An object switched off itself stops the walk, so its descendants stay inactive even under an
    // active ancestor.
    if (!object.mActiveSelf || object.IsDestroyPending()) return;
    object.mActiveInHierarchy = true;
    NoteChange();
    // Hooks may add, move or deactivate objects: walk a snapshot and re-check each step.
    const ObjectId self = object.Id();
    // The size is read again on each turn because a hook may add components. Those were already
    // refreshed by AttachComponent, since the owner is marked active, and a second RefreshLive
    // changes nothing.
    for (std::size_t i = 0; i < object.mComponents.size(); ++i) {
        RefreshLive(*object.mComponents[i]);
        if (Resolve(self) != &object || !object.mActiveInHierarchy) return;
    }
    std::vector<ObjectId> children;
    children.reserve(object.mChildren.size());
    for (const auto& child : object.mChildren) children.push_back(child->Id());
    for (ObjectId id : children) {
        auto* child = ObjectCast<SceneObject>(Resolve(id));
        // Skips a child that an earlier hook removed, moved to another parent or already
        // activated.
        if (!child || child->mParent != &object || child->mActiveInHierarchy) continue;
        NotifyActivation(*child);
        if (!object.mActiveInHierarchy) return;
    }
}

void World::Deactivate(SceneObject& object) {
    if (!object.mActiveInHierarchy) return;
    // Cleared before the components are visited, because RefreshLive reads it to decide that they
    // are no longer live.
    object.mActiveInHierarchy = false;
    NoteChange();
    for (std::size_t i = 0; i < object.mComponents.size(); ++i) {
        Component& c = *object.mComponents[i];
        if (c.mRoutineCount > 0) mRoutines.StopAllOf(c, false);
        RefreshLive(c);
    }
    std::vector<ObjectId> children;
    children.reserve(object.mChildren.size());
    for (const auto& child : object.mChildren) children.push_back(child->Id());
    for (ObjectId id : children) {
        auto* child = ObjectCast<SceneObject>(Resolve(id));
        if (child && child->mParent == &object) Deactivate(*child);
    }
}

// Brings one component in line with its owner and its own switch; callers change a flag and then
// call this. OnCreate comes once, at the first activation, even if the component is disabled.
// OnEnable and OnDisable then follow each change of live state.
void World::RefreshLive(Component& c) {
    const SceneObject& owner = *c.mOwner;
    const bool wantCreated = owner.mActiveInHierarchy && !c.IsDestroyPending();
    if (wantCreated && !c.mCreated) {
        // Set before the call, so a refresh from inside OnCreate does not create it twice.
        c.mCreated = true;
        c.OnCreate();
    }
    // Computed after OnCreate, which may have disabled the component or its owner. If a nested
    // refresh already did the work, the states agree and nothing more happens.
    const bool live = owner.mActiveInHierarchy && c.mEnabled && !c.IsDestroyPending() && c.mCreated;
    if (live == c.mLive) return;
    c.mLive = live;
    NoteChange();
    if (live) {
        c.OnEnable();
        if (!c.mLive) return; // switched off again inside OnEnable
        // A component that has not started yet is queued and joins the tick lists only after
        // OnStart. One that has started resumes ticking at once.
        if (!c.mStarted) {
            if (!c.mStartQueued) {
                c.mStartQueued = true;
                mStartQueue.push_back(c.Id());
            }
        } else {
            Tick(c);
        }
    } else {
        // Taken off the lists before OnDisable, so it gets no further update in the current pass.
        Untick(c);
        c.OnDisable();
    }
}

// The stored index is the component's place in the list, and -1 means it is not listed. That makes
// a repeated call harmless and lets Untick find the entry without a search.
void World::Tick(Component& c) {
    if (c.Type().Ticks() && c.mTickIndex < 0) {
        c.mTickIndex = static_cast<std::int32_t>(mTicks.size());
        mTicks.push_back(&c);
    }
    if (c.Type().LateTicks() && c.mLateTickIndex < 0) {
        c.mLateTickIndex = static_cast<std::int32_t>(mLateTicks.size());
        mLateTicks.push_back(&c);
    }
}

// Leaves a null instead of erasing, so the other components' indices and a pass in progress stay
// valid. RunTicks closes the holes afterwards.
void World::Untick(Component& c) {
    if (c.mTickIndex >= 0) {
        mTicks[static_cast<std::size_t>(c.mTickIndex)] = nullptr;
        c.mTickIndex = -1;
        ++mTickHoles;
    }
    if (c.mLateTickIndex >= 0) {
        mLateTicks[static_cast<std::size_t>(c.mLateTickIndex)] = nullptr;
        c.mLateTickIndex = -1;
        ++mLateTickHoles;
    }
}

// ---- destruction ----

void World::Destroy(SceneObject* object) {
    // A repeated request is dropped here, so an object is queued once. Hooks run later, in
    // FlushDestroys.
    if (!object || object->IsDestroyPending()) return;
    object->mDestroyPending = true;
    NoteChange();
    mDestroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyPending()) return;
    component->mDestroyPending = true;
    NoteChange();
    mDestroyQueue.push_back(component);
}

void World::FlushDestroys() {
    // Hooks of destroyed objects may destroy more; keep going until the queue is empty.
    while (!mDestroyQueue.empty()) {
        std::vector<Object*> queue;
        // The batch is swapped out so that hooks can append to the member queue while this loop
        // runs.
        queue.swap(mDestroyQueue);
        // Ids are read before the first destroy. If a parent and its child are both in the batch,
        // destroying the parent frees the child, whose id then resolves to null.
        std::vector<ObjectId> ids;
        ids.reserve(queue.size());
        for (Object* o : queue) ids.push_back(o->Id());
        for (std::size_t i = 0; i < queue.size(); ++i) {
            Object* o = Resolve(ids[i]);
            if (!o) continue; // already gone with an ancestor
            if (auto* object = ObjectCast<SceneObject>(o)) {
                DestroyNow(*object);
            } else {
                DestroyComponentNow(static_cast<Component&>(*o));
            }
        }
    }
}

// The pending mark makes RefreshLive see the component as not live, which unticks it and calls
// OnDisable. OnDestroy follows only if OnCreate ever ran. The erase at the end frees the
// component, so nothing may touch it after that.
void World::DestroyComponentNow(Component& c) {
    SceneObject& owner = *c.mOwner;
    c.mDestroyPending = true;
    NoteChange();
    RefreshLive(c);
    mRoutines.StopAllOf(c, true);
    CancelInvoke(c, {});
    if (c.mCreated) c.OnDestroy();
    ReleaseSlot(c);
    auto it =
        std::find_if(owner.mComponents.begin(), owner.mComponents.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != owner.mComponents.end()) owner.mComponents.erase(it);
}

void World::DestroyNow(SceneObject& object) {
    // Disable the whole subtree first, then report destroyed, then free it.
    object.mDestroyPending = true;
    NoteChange();
    Deactivate(object);
    std::vector<SceneObject*> order;
    // The stack puts parents before their children and later siblings first: a root with children
    // A and B, where A has a child A1, gives root, B, A, A1.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto& child : o->mChildren) stack.push_back(child.get());
    }
    // All components are marked and cut off from ticks, routines and delayed calls before the
    // first OnDestroy, so none of them is half alive while a hook runs.
    for (SceneObject* o : order) {
        o->mDestroyPending = true;
        for (auto& c : o->mComponents) {
            c->mDestroyPending = true;
            Untick(*c);
            mRoutines.StopAllOf(*c, true);
            CancelInvoke(*c, {});
        }
    }
    for (SceneObject* o : order)
        for (std::size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            if (c.mCreated) c.OnDestroy();
        }
    // Slots are released only after every OnDestroy, so hooks can still resolve other objects of
    // the dying subtree.
    for (SceneObject* o : order) {
        for (auto& c : o->mComponents) ReleaseSlot(*c);
        ReleaseSlot(*o);
    }
    // A staged root is not in the root list, so Detach would fail its check.
    if (object.mStaged && !object.mParent) return; // staged roots are owned by their loader
    std::unique_ptr<SceneObject> owned = Detach(object);
    owned.reset();
}

void World::DiscardStaged(std::unique_ptr<SceneObject> root) {
    if (!root) return;
    DestroyNow(*root);
    root.reset();
}

void World::DestroySceneObjects() {
    FlushDestroys();
    // Collected first, because destroying a root removes it from the list being walked.
    std::vector<SceneObject*> doomed;
    for (auto& root : mRoots)
        if (!root->mKeepOnLoad) doomed.push_back(root.get());
    for (SceneObject* o : doomed) {
        o->mDestroyPending = false; // a pending request is carried out now
        Destroy(o);
    }
    FlushDestroys();
}

// ---- frame ----

void World::RunStarts() {
    // Components that became live during this pass start in the next frame.
    std::vector<ObjectId> queue;
    queue.swap(mStartQueue);
    // Runs before the update pass, so a component started here can get its first OnUpdate in the
    // same frame.
    for (ObjectId id : queue) {
        auto* c = ObjectCast<Component>(Resolve(id));
        if (!c) continue;
        // Cleared even when the component is skipped, otherwise RefreshLive would not queue it
        // again.
        c->mStartQueued = false;
        if (c->mStarted) continue;
        if (!c->mLive) {
            // Not live any more: it starts when it next becomes live.
            continue;
        }
        // Set before OnStart: if the hook switches the component off and on again, RefreshLive
        // puts it back on the tick lists instead of queueing a second start.
        c->mStarted = true;
        c->OnStart();
        if (Resolve(id) != c || !c->mLive) continue;
        Tick(*c);
    }
}

void World::RunTicks(bool late) {
    std::vector<Component*>& list = late ? mLateTicks : mTicks;
    // The count is fixed up front, so components added during the pass wait for the next one.
    // Access goes by index because an addition may move the list's storage.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (late) {
            c->OnLateUpdate();
        } else {
            c->OnUpdate();
        }
    }
    std::size_t& holes = late ? mLateTickHoles : mTickHoles;
    // Closes the holes after the pass, keeping the order and rewriting the stored indices. For
    // example, A, null, C becomes A, C, and C's index goes from 2 to 1.
    if (holes > 0) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r];
            if (!c) continue;
            if (late) {
                c->mLateTickIndex = static_cast<std::int32_t>(w);
            } else {
                c->mTickIndex = static_cast<std::int32_t>(w);
            }
            list[w++] = c;
        }
        list.resize(w);
        holes = 0;
    }
}

void World::Step(float unscaledDelta) {
    WorldScope scope(*this);
    if (!mBooted) Boot();
    // The clock moves before any hook, so all of them see the same time. With a delta of 0.02 and
    // a scale of 0.5, scaled time advances by 0.01; at scale 0 it stands still while frames and
    // unscaled time go on.
    mClock.frameCount += 1;
    mClock.unscaledDeltaTime = unscaledDelta;
    mClock.deltaTime = unscaledDelta * mClock.timeScale;
    mClock.unscaledTime += unscaledDelta;
    mClock.time += mClock.deltaTime;

    mPoint = FramePoint::Hooks;
    ForEachSystem(&FrameSystem::OnInput);
    RunStarts();
    RunTicks(false);
    mPoint = FramePoint::UpdatePass;
    mRoutines.RunPass(FramePhase::Update);
    RunDelayedCalls();
    mPoint = FramePoint::Tweens;
    ForEachSystem(&FrameSystem::OnTweens);
    mPoint = FramePoint::LateHooks;
    RunTicks(true);
    ForEachSystem(&FrameSystem::OnLateTweens);
    mPoint = FramePoint::LatePass;
    mRoutines.RunPass(FramePhase::LateUpdate);
    mPoint = FramePoint::EndOfFramePass;
    mRoutines.RunPass(FramePhase::EndOfFrame);
    ForEachSystem(&FrameSystem::OnEndOfFrame);
    mPoint = FramePoint::Finish;
    // Pending destroys finish before a load begins, and the load waits until no update pass is
    // running.
    FlushDestroys();
    if (mScenes->HasPendingLoad()) {
        mScenes->RunPendingLoad();
        ForEachSystem(&FrameSystem::OnSceneLoaded);
    }
}

void World::ForEachSystem(void (FrameSystem::*hook)()) {
    // By index: a hook may add a system (the first use of a service), which then runs from the next call.
    const std::size_t count = mSystems.size();
    // The second bound covers a hook that removes systems and shortens the list.
    for (std::size_t i = 0; i < count && i < mSystems.size(); ++i) (mSystems[i]->*hook)();
}

void World::StepSeconds(float seconds, float unscaledDelta) {
    // The small margin keeps rounding in the summed time from costing an extra frame. Only whole
    // frames run, so 0.3 seconds in steps of 0.25 takes two frames and ends at 0.5. The delta must
    // be positive for the loop to end.
    const double end = mClock.unscaledTime + seconds - 1e-6;
    while (mClock.unscaledTime < end) Step(unscaledDelta);
}

// Systems are not owned, so one must be removed before it is freed. Removing one that was never
// added does nothing.
void World::RemoveSystem(FrameSystem& system) {
    mSystems.erase(std::remove(mSystems.begin(), mSystems.end(), &system), mSystems.end());
}

// Grows on demand. The reference is good only until a call with a higher slot number resizes the
// list.
HandleBase& World::SingletonSlot(std::size_t slot) {
    if (slot >= mSingletonSlots.size()) mSingletonSlots.resize(slot + 1);
    return mSingletonSlots[slot];
}

// ---- delayed calls ----

void World::Invoke(Component& target, std::string_view operation, float seconds) {
    const Operation* op = target.Type().FindOperation(operation);
    if (!op) {
        mLog.Error(Format("Invoke: '{0}' has no operation named '{1}' (on {2})", target.Type().Name(), operation,
                          target.Owner().Path()));
        return;
    }
    // A negative delay counts as zero. The frame number is kept so that RunDelayedCalls can hold
    // the call back until a later frame.
    mDelayedCalls.push_back({target.Id(), op, mClock.time + std::max(0.0f, seconds), mClock.frameCount});
}

// An empty name matches every operation, which is how the destroy paths drop all calls of a
// component.
void World::CancelInvoke(const Component& target, std::string_view operation) {
    std::erase_if(mDelayedCalls, [&](const DelayedCall& d) {
        return d.target == target.Id() && (operation.empty() || d.op->name == operation);
    });
}

bool World::IsInvoking(const Component& target, std::string_view operation) const {
    return std::any_of(mDelayedCalls.begin(), mDelayedCalls.end(), [&](const DelayedCall& d) {
        return d.target == target.Id() && (operation.empty() || d.op->name == operation);
    });
}

void World::RunDelayedCalls() {
    if (mDelayedCalls.empty()) return;
    // Collect the due calls first: an operation may schedule or cancel others.
    std::vector<DelayedCall> due;
    std::erase_if(mDelayedCalls, [&](const DelayedCall& d) {
        // Even a zero delay waits for the next frame, so an operation that schedules itself again
        // cannot loop within one. The margin absorbs rounding in the summed clock.
        if (d.frame < mClock.frameCount && mClock.time + 1e-6 >= d.due) {
            due.push_back(d);
            return true;
        }
        return false;
    });
    // Earliest due first; the stable sort keeps calls with equal due times in the order they were
    // made.
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
    for (const DelayedCall& d : due)
        if (auto* c = ObjectCast<Component>(Resolve(d.target))) d.op->call(*c, {});
}

// ---- time ----

namespace Time {
namespace {
Clock& C() {
    // Without a current world, reads and writes go to a spare clock of this thread, so a scale set
    // there affects no world.
    static thread_local Clock none;
    World* w = World::Current();
    return w ? w->GetClock() : none;
}
} // namespace
float DeltaTime() { return C().deltaTime; }
float UnscaledDeltaTime() { return C().unscaledDeltaTime; }
// The clock sums in double; the float returned here gets coarser as the time grows.
float Now() { return static_cast<float>(C().time); }
float UnscaledNow() { return static_cast<float>(C().unscaledTime); }
float Scale() { return C().timeScale; }
// Negative scales become 0, so scaled time never runs backwards.
void SetScale(float scale) { C().timeScale = std::max(0.0f, scale); }
std::uint64_t FrameCount() { return C().frameCount; }
int TargetFrameRate() { return C().targetFrameRate; }
void SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
} // namespace Time

namespace Screen {
// Without a current world the default screen size is reported, so layout code can run outside a
// frame.
int Width() {
    World* w = World::Current();
    return w ? w->Screen().width : ScreenSize{}.width;
}
int Height() {
    World* w = World::Current();
    return w ? w->Screen().height : ScreenSize{}.height;
}
} // namespace Screen

} // namespace Platform
