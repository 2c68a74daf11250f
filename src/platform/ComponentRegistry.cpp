/*
 * Stores one record per registered type and finds it by name or by C++ type. The name map owns the
 * records and the type map only points at them, so a record's address stays the same while types
 * with other names are added.
 */
#include "platform/ComponentRegistry.h"

namespace arc {

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& op) const {
    for (const OperationInfo& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const TypeInfo* ComponentRegistry::Find(const std::string& typeName) const {
    auto it = byName.find(typeName);
    return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = byType.find(std::type_index(type));
    return it == byType.end() ? nullptr : it->second;
}

bool ComponentRegistry::HasOperation(const std::string& op) const {
    for (const auto& [name, info] : byName)
        if (info->FindOperation(op)) return true;
    return false;
}

const TypeInfo* ComponentRegistry::TypeOf(const Component& c) const {
    // A component made by Create carries its record. One constructed directly in C++ is looked up
    // by its exact dynamic type, so an unregistered subclass of a registered type gives null.
    if (c.Type()) return c.Type();
    return Find(typeid(c));
}

std::unique_ptr<Component> ComponentRegistry::Create(const TypeInfo& type) const {
    std::unique_ptr<Component> c = type.create();
    // The component keeps this address, so the record has to outlive it.
    c->typeInfo = &type;
    return c;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName) names.push_back(name);
    return names;
}

}  // namespace arc
