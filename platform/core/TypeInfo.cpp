/*
 * Keeps the process-wide table that turns a type name into its TypeInfo, and searches a type's
 * named operations.
 */
#include "platform/core/TypeInfo.h"

#include <map>

namespace Platform {

namespace {
// Built on first use, so registrations made during static initialisation find a constructed map
// whatever the order of source files.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}
} // namespace

TypeInfo::TypeInfo(std::string name, Component* (*create)(), bool ticks, bool lateTicks)
    : mName(std::move(name)), mCreate(create), mTicks(ticks), mLateTicks(lateTicks) {}

const Operation* TypeInfo::FindOperation(std::string_view name) const {
    for (const Operation& op : mOperations)
        if (op.name == name) return &op;
    return nullptr;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

// Keeps only the address, so the type must outlive the table; a repeated name replaces the earlier
// entry.
void TypeInfo::Register(const TypeInfo& type) { Registry()[type.Name()] = &type; }

} // namespace Platform
