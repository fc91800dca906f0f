// World::Instantiate: copying a hierarchy with its components' fields, remapping inner references.
#include <unordered_map>

#include "platform/core/World.h"

namespace Platform {

namespace {

/// Original → copy, by the full id: a destroyed original whose slot was reused by an object of the copied
/// hierarchy must not come back to life as that object's copy.
struct IdKey {
    std::size_t operator()(const ObjectId& id) const {
        // The index sits in the high half, with world and generation mixed in below. Two ids may
        // share a hash, which costs only time, since the map still compares whole ids.
        return std::hash<std::uint64_t>{}((std::uint64_t{id.index} << 32) ^ id.generation ^
                                          (std::uint64_t{id.world} << 20));
    }
};
using Remap = std::unordered_map<ObjectId, Object*, IdKey>;

// One recorded step of a field walk. The kind decides which member holds the value: Int, Bool and
// Enum use i, Float and Floats use f, Ref uses id, String uses s, List keeps its length in n, and
// the other kinds are bare markers.
struct FieldItem {
    enum class Kind : std::uint8_t { Int, Float, Bool, String, Floats, Enum, Ref, List, EndList, Struct, EndStruct };
    Kind kind;
    std::int32_t i = 0;
    std::array<float, 4> f{};
    ObjectId id;
    std::size_t n = 0;
    std::string s;
};

/// Records the values of one object's fields in visiting order.
class FieldRecorder final : public FieldVisitor {
public:
    std::vector<FieldItem> items;

    void Int(const char*, std::int32_t& v) override { Add(FieldItem::Kind::Int).i = v; }
    void Float(const char*, float& v) override { Add(FieldItem::Kind::Float).f[0] = v; }
    void Bool(const char*, bool& v) override { Add(FieldItem::Kind::Bool).i = v ? 1 : 0; }
    void String(const char*, std::string& v) override { Add(FieldItem::Kind::String).s = v; }
    void Floats(const char*, float* v, int n) override {
        FieldItem& item = Add(FieldItem::Kind::Floats);
        for (int i = 0; i < n && i < 4; ++i) item.f[static_cast<std::size_t>(i)] = v[i];
    }
    void Enum(const char*, int& v, std::span<const EnumEntry>) override { Add(FieldItem::Kind::Enum).i = v; }
    void Reference(const char*, HandleBase& h, const RefKind&) override { Add(FieldItem::Kind::Ref).id = h.Id(); }
    // The count is left as it is, so the resize that follows in the visitor's call operator does
    // not alter the original's list. A vector of three ints is recorded as List with n = 3, three
    // Int items and EndList, five items in all.
    bool BeginList(const char*, std::size_t& count, bool) override {
        Add(FieldItem::Kind::List).n = count;
        return true;
    }
    void EndList() override { Add(FieldItem::Kind::EndList); }
    bool BeginStruct(const char*) override {
        Add(FieldItem::Kind::Struct);
        return true;
    }
    void EndStruct() override { Add(FieldItem::Kind::EndStruct); }

private:
    // The returned reference holds only until the next Add, which may move the items, so callers
    // fill the item at once.
    FieldItem& Add(FieldItem::Kind kind) {
        items.emplace_back();
        items.back().kind = kind;
        return items.back();
    }
};

/// Writes recorded values into another object of the same type, in the same order.
class FieldApplier final : public FieldVisitor {
public:
    FieldApplier(const std::vector<FieldItem>& items, const Remap& remap) : mItems(items), mRemap(remap) {}

    void Int(const char*, std::int32_t& v) override { v = Next().i; }
    void Float(const char*, float& v) override { v = Next().f[0]; }
    void Bool(const char*, bool& v) override { v = Next().i != 0; }
    void String(const char*, std::string& v) override { v = Next().s; }
    void Floats(const char*, float* v, int n) override {
        const auto& a = Next().f;
        for (int i = 0; i < n && i < 4; ++i) v[i] = a[static_cast<std::size_t>(i)];
    }
    void Enum(const char*, int& v, std::span<const EnumEntry>) override { v = Next().i; }
    // A target that was copied as well is replaced by its copy if the field's type accepts it;
    // otherwise the handle is emptied. Objects that copyTree skipped as pending destruction are
    // not in the map, so handles to them keep the original target.
    void Reference(const char*, HandleBase& h, const RefKind& kind) override {
        const ObjectId id = Next().id;
        auto it = id ? mRemap.find(id) : mRemap.end();
        if (it == mRemap.end()) {
            h.SetId(id); // outside the copied hierarchy (or gone): the same target
        } else if (kind.accepts(it->second)) {
            h.SetId(it->second->Id());
        } else {
            h.Reset();
        }
    }
    bool BeginList(const char*, std::size_t& count, bool) override {
        count = Next().n;
        return true;
    }
    void EndList() override { Next(); }
    bool BeginStruct(const char*) override {
        Next();
        return true;
    }
    void EndStruct() override { Next(); }

private:
    const FieldItem& Next() {
        // Items are matched by position alone, so a type's Fields must visit the same fields in
        // the same order for the original and for the copy.
        VELMORA_CHECK(mPos < mItems.size(), "a component listed different fields for two objects of its type");
        return mItems[mPos++];
    }

    const std::vector<FieldItem>& mItems;
    const Remap& mRemap;
    std::size_t mPos = 0;
};

} // namespace

// Works in two passes: copyTree builds the objects and components and notes which copy belongs to
// which original, then the field values are carried over. The fields must wait, because a
// component on the root may refer to a child that is built later.
SceneObject* World::Instantiate(const SceneObject& original, SceneObject* parent) {
    WorldScope scope(*this);
    Remap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // The lambda is handed itself as self because it cannot name itself in its own body, and the
    // recursion needs the return type spelled out.
    auto copyTree = [&](auto& self, const SceneObject& from) -> std::unique_ptr<SceneObject> {
        auto to = MakeObject(from.mName);
        to->mStaged = true;
        to->mLayer = from.mLayer;
        to->mActiveSelf = from.mActiveSelf;
        to->mPlacement = from.mPlacement->MakeSame(*to);
        to->mPlacement->CopyFrom(*from.mPlacement);
        remap[from.Id()] = to.get();
        for (const auto& c : from.mComponents) {
            if (c->IsDestroyPending()) continue;
            std::unique_ptr<Component> copy(c->Type().Create());
            Component* raw = copy.get();
            AttachComponent(*to, std::move(copy));
            raw->mEnabled = c->mEnabled;
            remap[c->Id()] = raw;
            pairs.emplace_back(c.get(), raw);
        }
        for (const auto& child : from.mChildren) {
            if (child->IsDestroyPending()) continue;
            auto childCopy = self(self, *child);
            childCopy->mParent = to.get();
            to->mChildren.push_back(std::move(childCopy));
        }
        return to;
    };
    std::unique_ptr<SceneObject> copy = copyTree(copyTree, original);

    for (auto& [from, to] : pairs) {
        FieldRecorder recorder;
        // Fields takes mutable references, hence the cast; the recorder only reads them.
        const_cast<Component*>(from)->Fields(recorder);
        FieldApplier applier(recorder.items, remap);
        to->Fields(applier);
    }
    SceneObject* raw = copy.get();
    // Adopting comes last, so the copy joins its parent with its fields filled in, and a parent
    // inside the original hierarchy does not lead the walk into the new copy.
    Adopt(std::move(copy), parent);
    return raw;
}

} // namespace Platform
