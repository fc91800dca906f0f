// The world owns everything of one running game: scenes and objects, clock, routines, delayed calls, log,
// random generator, services, singleton slots and the frame systems other rooms plug in (tweens, input,
// UI). There is no mutable process-wide state: several worlds can run at once on different threads, each
// current on its own thread while it steps.
//
// One frame (Step): input → pending OnStart → OnUpdate → routines, tasks and delayed calls of the update
// pass → tweens → OnLateUpdate → late routines and tasks → end-of-frame routines → deferred destroys →
// a requested scene load (the old scene destroyed completely before the new one is created).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace Platform {

class SceneManager;

/// A room's per-frame work, called at fixed points of the world's frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnInput() {}
    virtual void OnTweens() {}
    virtual void OnLateTweens() {}
    virtual void OnEndOfFrame() {}
    /// After a scene load has finished (new scene created and activated).
    virtual void OnSceneLoaded() {}
};

/// A small per-world key for singleton slots and services, one per C++ type.
std::size_t NextTypeSlot();
template <class T>
std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
}

struct WorldOptions {
    std::filesystem::path contentDir;
    std::uint64_t seed = 0x5EED5EEDull;
    bool echoLog = true;
    bool captureLog = false;
    /// Developer mode: the debugging keys and the screenshot command act.
    bool developerMode = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world stepping on this thread (or made current by a WorldScope), or null.
    static World* Current();

    // Objects
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Copies `original` with its children and components under `parent` (null: a root of the active
    /// scene), keeping local placement values. References inside the copied hierarchy point at the copies.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    /// Deferred to the end of the frame; the handle reads empty from then on.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Null when the target is gone or `id` was made by another world.
    Object* Resolve(ObjectId id) const;
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return mRoots; }
    /// A root (then its descendants) by "Root/Child/Name".
    SceneObject* Find(std::string_view path) const;
    std::size_t ObjectCount() const { return mLiveObjects; }

    // Frame
    /// One frame of `unscaledDelta` seconds (headless: FIXED_STEP_SECONDS).
    void Step(float unscaledDelta = FIXED_STEP_SECONDS);
    /// Steps frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float unscaledDelta = FIXED_STEP_SECONDS);
    Clock& GetClock() { return mClock; }
    const Clock& GetClock() const { return mClock; }
    FramePoint CurrentPoint() const { return mPoint; }
    ScreenSize& Screen() { return mScreen; }

    /// Moves on whenever a placement, the hierarchy, an activation or a component set changes, so that
    /// derived layouts (the HUD's draw list, a rect's screen matrix) can tell they are still current.
    std::uint64_t ChangeStamp() const { return mChangeStamp; }
    void NoteChange() { ++mChangeStamp; }
    RoutineScheduler& Routines() { return mRoutines; }

    // Delayed calls by registered operation name, in scaled game time.
    void Invoke(Component& target, std::string_view operation, float seconds);
    void CancelInvoke(const Component& target, std::string_view operation);
    bool IsInvoking(const Component& target, std::string_view operation) const;

    Log& GetLog() { return mLog; }
    Random& GetRandom() { return mRandom; }
    SceneManager& Scenes() { return *mScenes; }
    const WorldOptions& Options() const { return mOptions; }
    bool DeveloperMode() const { return mOptions.developerMode; }

    // Singleton slots: one component handle per class, per world.
    HandleBase& SingletonSlot(std::size_t slot);

    // Services: one object per type, owned by the world (store, SDK stand-ins, input, tween engine...).
    template <class T>
    T* Service() const {
        const std::size_t slot = TypeSlot<T>();
        return slot < mServices.size() ? static_cast<T*>(mServices[slot].get()) : nullptr;
    }
    template <class T>
    T& SetService(std::unique_ptr<T> service) {
        const std::size_t slot = TypeSlot<T>();
        if (slot >= mServices.size()) mServices.resize(slot + 1);
        T& ref = *service;
        mServices[slot] = std::shared_ptr<void>(std::move(service));
        return ref;
    }
    /// The service of type T, made with its default constructor on first use.
    template <class T>
    T& Ensure() {
        if (T* s = Service<T>()) return *s;
        return SetService(std::make_unique<T>(*this));
    }

    /// Frame systems run in the order they were added.
    void AddSystem(FrameSystem& system) { mSystems.push_back(&system); }
    void RemoveSystem(FrameSystem& system);

    /// Start-up routines registered by rooms (before the first scene), run once.
    void Boot();
    using StartupHook = void (*)(World&);
    static void RegisterStartup(StartupHook hook);

    /// Makes a root built by BuildObjects (staged, of this world) a child of `parent` (null: a root of the
    /// active scene) and runs the activation hooks that follow.
    SceneObject* AddBuilt(std::unique_ptr<SceneObject> root, SceneObject* parent = nullptr);
    /// Frees a root built by BuildObjects that is not handed over (no hooks ran for it).
    void DiscardStaged(std::unique_ptr<SceneObject> root);
    /// Destroys every root not kept on load, completely (scene loads; tests and benchmarks between runs).
    void DestroySceneObjects();
    /// Carries out the pending destroys now instead of at the end of the frame.
    void FlushDestroys();

private:
    // The object table and the hierarchy's bookkeeping belong to the core.
    friend class SceneObject;
    friend class Component;
    friend class SceneBuilder;
    friend class SceneManager;

    void RefreshActive(SceneObject& object);
    void RefreshLive(Component& component);
    /// Makes `object` a child of `parent` (or a root) and runs the activation hooks that follow.
    void Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
    std::unique_ptr<SceneObject> MakeObject(std::string name);
    void Register(Object& object);
    void AttachComponent(SceneObject& owner, std::unique_ptr<Component> component);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    std::vector<std::unique_ptr<SceneObject>>& MutableRoots() { return mRoots; }

    struct DelayedCall {
        ObjectId target;
        const Operation* op;
        double due;
        std::uint64_t frame;
    };

    void ForEachSystem(void (FrameSystem::*hook)());
    void RunStarts();
    void RunTicks(bool late);
    void RunDelayedCalls();
    void Deactivate(SceneObject& object);
    void NotifyActivation(SceneObject& object);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void ReleaseSlot(Object& object);
    /// Joins or leaves the per-frame update lists of its type (a started, live component ticks).
    void Tick(Component& c);
    void Untick(Component& c);

    WorldOptions mOptions;
    const std::uint32_t mSerial; // stamped on every id this world makes
    Log mLog;
    Random mRandom;
    Clock mClock;
    ScreenSize mScreen;
    std::uint64_t mChangeStamp = 1; // 0 is never current: "not computed yet"
    FramePoint mPoint = FramePoint::Finish;
    RoutineScheduler mRoutines;
    std::unique_ptr<SceneManager> mScenes;

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFreeSlots;
    std::size_t mLiveObjects = 0;

    std::vector<std::unique_ptr<SceneObject>> mRoots;
    std::vector<ObjectId> mStartQueue;
    std::vector<Component*> mTicks;
    std::vector<Component*> mLateTicks;
    std::size_t mTickHoles = 0;
    std::size_t mLateTickHoles = 0;
    std::vector<Object*> mDestroyQueue;
    std::vector<DelayedCall> mDelayedCalls;
    std::vector<HandleBase> mSingletonSlots;
    std::vector<std::shared_ptr<void>> mServices;
    std::vector<FrameSystem*> mSystems;
    bool mBooted = false;
};

/// Makes a world current on this thread for a scope (tests, loaders, threads of the simulator).
class WorldScope {
public:
    explicit WorldScope(World& world);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* mPrevious;
};

} // namespace Platform
