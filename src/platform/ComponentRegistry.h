#pragma once
// Maps the type names used in scene files to component factories, their fields (set from
// attributes) and their bindable operations (what a button's onClick names).
//
//   registry.Register<PulsingAlpha>("PulsingAlpha")
//       .Field("maxAlpha", &PulsingAlpha::maxAlpha)
//       .Operation("StopPulse", &PulsingAlpha::StopPulse);
//
// Field values are parsed by the field's C++ type: numbers, bools ("true"/"false"), strings,
// vectors ("x y" / "x y z"), colours ("#rrggbb[aa]"), enums (their number), object references
// (Handle<GameObject>: an object name, found in the same file first, then in the loaded scenes),
// component references (Handle<T>: an object name; the object's T), templates (a template file
// name), sprites and sound clips (resource names), and lists of those separated by ','.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldValue.h"

namespace arc {

struct FieldInfo {
    std::string name;
    // Parses the text into the component; throws FieldError with a reason.
    std::function<void(Component&, const std::string&, FieldContext&)> set;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Sets the component's object up for this type (e.g. a UI type gives its object a rect).
    bool needsRect = false;

    const FieldInfo* FindField(const std::string& field) const;
    const OperationInfo* FindOperation(const std::string& op) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    // The member may belong to a base class of T.
    template <class M, class C, std::enable_if_t<std::is_base_of_v<C, T>, int> = 0>
    TypeBuilder& Field(const char* name, M C::*member) {
        info.fields.push_back(FieldInfo{name, [member](Component& c, const std::string& text, FieldContext& ctx) {
                                            ParseFieldValue(text, static_cast<T&>(c).*member, ctx);
                                        }});
        return *this;
    }
    // A field set through a member function taking the parsed value.
    template <class V>
    TypeBuilder& Setter(const char* name, void (T::*setter)(V)) {
        info.fields.push_back(FieldInfo{name, [setter](Component& c, const std::string& text, FieldContext& ctx) {
                                            std::decay_t<V> value{};
                                            ParseFieldValue(text, value, ctx);
                                            (static_cast<T&>(c).*setter)(value);
                                        }});
        return *this;
    }
    template <class C, std::enable_if_t<std::is_base_of_v<C, T>, int> = 0>
    TypeBuilder& Operation(const char* name, void (C::*fn)()) {
        info.operations.push_back(OperationInfo{name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& NeedsRect() {
        info.needsRect = true;
        return *this;
    }

private:
    TypeInfo& info;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(const std::string& typeName) {
        auto info = std::make_unique<TypeInfo>();
        info->name = typeName;
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        TypeInfo& ref = *info;
        byName[typeName] = std::move(info);
        byType[std::type_index(typeid(T))] = &ref;
        return TypeBuilder<T>(ref);
    }

    const TypeInfo* Find(const std::string& typeName) const;
    const TypeInfo* Find(const std::type_info& type) const;
    // Whether any registered type has a bindable operation of that name.
    bool HasOperation(const std::string& op) const;
    // The registered type of a component (made from a file, or a registered C++ type).
    const TypeInfo* TypeOf(const Component& c) const;
    std::unique_ptr<Component> Create(const TypeInfo& type) const;
    std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

}  // namespace arc
