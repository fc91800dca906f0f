/*
 * Keeps the registry of component types by name and the chain of bases that each type carries. A
 * new type copies its base's chain and appends itself; operation look-ups walk that chain.
 */
#include "platform/core/TypeInfo.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace Platform {

namespace {
// A local static, so that it exists by the first registration, whichever source file comes first
// before main. It stores pointers, so a registered type must stay alive.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}
} // namespace

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::Text:
        return "a text";
    }
    return "?";
}

TypeInfo::TypeInfo(std::string name, Component* (*create)(), bool ticks, bool lateTicks, const TypeInfo* base)
    : mName(std::move(name)), mCreate(create), mTicks(ticks), mLateTicks(lateTicks) {
    if (base) mChain = base->mChain;
    mChain.push_back(this);
    // Component gets depth 0 and a class directly below it 1; IsA uses the depth as an index into
    // the chain.
    mDepth = mChain.size() - 1;
}

// VELMORA_REGISTER_WITH returns a local TypeInfo by value; a plain member copy could leave the
// chain pointing at that dead local.
TypeInfo::TypeInfo(const TypeInfo& other)
    : mName(other.mName), mCreate(other.mCreate), mTicks(other.mTicks), mLateTicks(other.mLateTicks),
      mDepth(other.mDepth), mChain(other.mChain), mOperations(other.mOperations) {
    mChain.back() = this; // the chain ends with the type itself
}

// Goes from this type back to Component, so a derived operation hides a base's operation of the
// same name.
const Operation* TypeInfo::FindOperation(std::string_view name) const {
    for (std::size_t d = mChain.size(); d-- > 0;)
        for (const Operation& op : mChain[d]->mOperations)
            if (op.name == name) return &op;
    return nullptr;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

bool TypeInfo::TryRegister(const TypeInfo& type, std::string* error) {
    // emplace leaves an existing entry alone; registering the same object twice succeeds.
    auto [it, added] = Registry().emplace(type.Name(), &type);
    if (added || it->second == &type) return true;
    if (error) *error = "two component types are registered under the name '" + type.Name() + "'";
    return false;
}

void TypeInfo::Register(const TypeInfo& type) {
    std::string error;
    if (TryRegister(type, &error)) return;
    // Before main: the log does not exist yet.
    std::fprintf(stderr, "Velmora cannot start: %s\n", error.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace Platform
