// Handles read only what they were made for: an object of the right type, alive, in their own world; and
// the type registry that answers "is this a T" for them and for every component look-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/core/Recorder.h"

using namespace Platform;
using Testing::Plain;
using Testing::Recorder;

namespace {

class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int Greet() const = 0;
};

/// An abstract base between Behaviour and the registered classes, with an operation of its own.
class Animal : public Behaviour {
    VELMORA_BASE(Animal, Behaviour)

public:
    int calls = 0;
    std::string last;
    void Speak() { last = "animal"; }
};

class Dog : public Animal, public Greeter {
    VELMORA_COMPONENT(Dog, Animal)

public:
    int Greet() const override { return 1; }
    void Fetch() { ++calls; }
};
VELMORA_REGISTER_WITH(Dog, [](auto& t) {
    t.Operation("Fetch", &Dog::Fetch);
    t.Operation("Speak", &Dog::Speak);
})

class Puppy : public Dog {
    VELMORA_COMPONENT(Puppy, Dog)

public:
    void Yip() { last = "puppy"; }
};
VELMORA_REGISTER_WITH(Puppy, [](auto& t) { t.Operation("Speak", &Puppy::Yip); })

class Holder : public Behaviour {
    VELMORA_COMPONENT(Holder, Behaviour)

public:
    Handle<SceneObject> object;
    Handle<Plain> plain;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("object", object);
        v("plain", plain);
    }
};
VELMORA_REGISTER(Holder)

TEST(Handles, ReadOnlyATargetOfTheirType) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("O");
    Plain* plain = o->Add<Plain>();
    Puppy* puppy = o->Add<Puppy>();

    // Ids written by hand (a scene file, a save) can name anything: the handle checks what it finds.
    Handle<Plain> wrongComponent;
    wrongComponent.SetId(puppy->Id());
    Handle<Plain> anObject;
    anObject.SetId(o->Id());
    Handle<SceneObject> aComponent;
    aComponent.SetId(plain->Id());
    EXPECT_EQ(wrongComponent.Get(), nullptr);
    EXPECT_FALSE(wrongComponent);
    EXPECT_EQ(anObject.Get(), nullptr);
    EXPECT_EQ(aComponent.Get(), nullptr);

    Handle<Animal> base(puppy);
    Handle<Dog> middle;
    middle.SetId(puppy->Id());
    Handle<Component> any;
    any.SetId(plain->Id());
    EXPECT_EQ(base.Get(), puppy) << "a handle of a base reads a derived target";
    EXPECT_EQ(middle.Get(), puppy);
    EXPECT_EQ(any.Get(), plain);
}

TEST(Handles, ReadEmptyWhileAnotherWorldIsCurrent) {
    World a(Testing::QuietOptions());
    World b(Testing::QuietOptions());
    Handle<SceneObject> inA;
    Handle<SceneObject> inB;
    {
        WorldScope scope(a);
        inA = a.CreateObject("InA");
    }
    {
        WorldScope scope(b);
        inB = b.CreateObject("InB");
    }
    ASSERT_EQ(inA.Id().index, inB.Id().index) << "both worlds number their objects from the same start";
    {
        WorldScope scope(b);
        EXPECT_EQ(inA.Get(), nullptr) << "a handle made in A must not read B's object in the same slot";
        ASSERT_NE(inB.Get(), nullptr);
        EXPECT_EQ(inB->Name(), "InB");
        EXPECT_EQ(b.Resolve(inA.Id()), nullptr);
    }
    WorldScope scope(a);
    ASSERT_NE(inA.Get(), nullptr);
    EXPECT_EQ(inA->Name(), "InA");
}

// A reference to an object destroyed inside a hierarchy whose slot was then taken by another object of the
// same hierarchy: the copy's reference must stay empty, not come back as the copy of the newcomer (with a
// component reference and a scene object in the slot, that was a downcast to the wrong type).
TEST(Clone, AReferenceToADestroyedObjectStaysEmptyWhenItsSlotWasReused) {
    Testing::TestWorld t;
    SceneObject* root = t.world.CreateObject("Root");
    SceneObject* gone = t.world.CreateObject("Gone", root);
    Plain* gonePlain = t.world.CreateObject("GonePlain", root)->Add<Plain>();
    auto* holder = root->Add<Holder>();
    holder->object = gone;
    holder->plain = gonePlain;

    const std::uint32_t goneSlot = gone->Id().index;
    const std::uint32_t plainSlot = gonePlain->Id().index;
    t.world.Destroy(gonePlain);
    t.world.Destroy(gone);
    t.world.FlushDestroys();
    ASSERT_FALSE(holder->object);
    ASSERT_FALSE(holder->plain);
    // The freed slots go to the next objects made, here inside the hierarchy being copied: scene objects
    // in both, one of them where a component was.
    const SceneObject* newcomer = t.world.CreateObject("Newcomer", root);
    const SceneObject* second = t.world.CreateObject("Second", root);
    const std::vector<std::uint32_t> reused{newcomer->Id().index, second->Id().index};
    ASSERT_NE(std::find(reused.begin(), reused.end(), goneSlot), reused.end()) << "the test needs reused slots";
    ASSERT_NE(std::find(reused.begin(), reused.end(), plainSlot), reused.end());

    SceneObject* copy = t.world.Instantiate(*root);
    auto* copied = copy->Get<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->object.Get(), nullptr);
    EXPECT_EQ(copied->plain.Get(), nullptr);
    EXPECT_EQ(copied->object.GetObject(), nullptr) << "not even as an object of another type";
    EXPECT_EQ(copied->plain.GetObject(), nullptr);
}

TEST(TypeRegistry, RecordsBasesAndLooksComponentsUpThroughThem) {
    const TypeInfo& puppy = Puppy::StaticType();
    ASSERT_EQ(puppy.Base(), &Dog::StaticType());
    ASSERT_EQ(Dog::StaticType().Base(), &Animal::StaticType());
    EXPECT_EQ(Animal::StaticType().Base(), &Behaviour::StaticType());
    EXPECT_EQ(Behaviour::StaticType().Base(), &Component::StaticType());
    EXPECT_TRUE(puppy.IsA(Animal::StaticType()));
    EXPECT_TRUE(puppy.IsA(puppy));
    EXPECT_FALSE(Dog::StaticType().IsA(puppy));
    EXPECT_FALSE(puppy.IsA(Plain::StaticType()));
    EXPECT_EQ(TypeInfo::Find("Animal"), nullptr) << "an abstract base is not a scene-file type";

    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("O");
    Plain* plain = o->Add<Plain>();
    Dog* dog = o->Add<Dog>();
    Puppy* puppyComponent = o->Add<Puppy>();
    EXPECT_EQ(o->Get<Animal>(), dog);
    EXPECT_EQ(o->Get<Puppy>(), puppyComponent);
    EXPECT_EQ(o->Get<Component>(), plain);
    EXPECT_EQ(o->Get<Greeter>(), static_cast<Greeter*>(dog)) << "interfaces are found too";
    std::vector<Dog*> dogs;
    o->GetAll(dogs);
    EXPECT_EQ(dogs, (std::vector<Dog*>{dog, puppyComponent}));
    EXPECT_EQ(o->Get<Recorder>(), nullptr);
}

TEST(TypeRegistry, FindsOperationsThroughTheBaseChainNearestFirst) {
    Testing::TestWorld t;
    SceneObject* o = t.world.CreateObject("O");
    Puppy* puppy = o->Add<Puppy>();
    const Operation* fetch = puppy->Type().FindOperation("Fetch");
    ASSERT_NE(fetch, nullptr) << "Dog's operation, not copied by hand";
    fetch->call(*puppy, {});
    EXPECT_EQ(puppy->calls, 1);
    const Operation* speak = puppy->Type().FindOperation("Speak");
    ASSERT_NE(speak, nullptr);
    speak->call(*puppy, {});
    EXPECT_EQ(puppy->last, "puppy") << "the derived class's own operation wins";
    Dog* dog = o->Add<Dog>();
    dog->Type().FindOperation("Speak")->call(*dog, {});
    EXPECT_EQ(dog->last, "animal");

    puppy->Invoke("Fetch", 0);
    t.Step(2);
    EXPECT_EQ(puppy->calls, 2) << "a delayed call by name finds the inherited operation";
    EXPECT_EQ(t.ErrorCount(), 0u);
}

TEST(TypeRegistry, ASecondTypeUnderARegisteredNameIsRefused) {
    const TypeInfo impostor("Dog", nullptr, false, false, &Behaviour::StaticType());
    std::string error;
    EXPECT_FALSE(TypeInfo::TryRegister(impostor, &error));
    EXPECT_EQ(error, "two component types are registered under the name 'Dog'");
    EXPECT_EQ(TypeInfo::Find("Dog"), &Dog::StaticType()) << "the first registration stays";
    EXPECT_TRUE(TypeInfo::TryRegister(Dog::StaticType(), &error)) << "registering the same type again is harmless";

    // At start-up (the registration of a class) the clash stops the program with the message.
    EXPECT_DEATH(TypeInfo::Register(impostor), "Velmora cannot start: two component types are registered under "
                                               "the name 'Dog'");
}

// The object table and the hierarchy's bookkeeping are reached only through the core's own classes.
template <class W>
concept AdoptsOpenly = requires(W& w, std::unique_ptr<SceneObject> o) {
    w.Adopt(std::move(o), nullptr);
};
template <class W>
concept RegistersOpenly = requires(W& w, Object& o) {
    w.Register(o);
};
template <class W>
concept AttachesOpenly = requires(W& w, SceneObject& s, std::unique_ptr<Component> c) {
    w.AttachComponent(s, std::move(c));
};
template <class W>
concept ShowsTablesOpenly = requires(W& w, SceneObject& s, Component& c) {
    w.MutableRoots();
    w.Detach(s);
    w.MakeObject(std::string());
    w.RefreshLive(c);
    w.RefreshActive(s);
};
template <class W>
concept OpensWorldInternals = AdoptsOpenly<W> || RegistersOpenly<W> || AttachesOpenly<W> || ShowsTablesOpenly<W>;
static_assert(!OpensWorldInternals<World>, "world internals must stay private to the core");

} // namespace
