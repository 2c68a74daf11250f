/*
 * Builds the nodes of an object graph and the small tagged handles that point to them. Each Value
 * factory sets a kind and fills the union member which that kind reads. Graph appends nodes to its
 * own containers and numbers objects and arrays in creation order. A layout should have its
 * members before objects are made from it, because an object gets its slots at creation.
 */
#include "platform/nrbf/NrbfGraph.h"

#include <cstring>
#include <utility>

namespace arc::nrbf {

Value Value::OfPrimitive(PrimitiveType type, uint64_t bits) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.primitive = type;
    v.bits = bits;
    return v;
}

Value Value::OfInt32(int32_t v) {
    // The step through uint32_t keeps the upper half of the bits zero: -1 is stored as
    // 0x00000000FFFFFFFF instead of being sign-extended to 64 set bits.
    return OfPrimitive(PrimitiveType::Int32, static_cast<uint32_t>(v));
}

Value Value::OfBoolean(bool v) {
    return OfPrimitive(PrimitiveType::Boolean, v ? 1 : 0);
}

Value Value::OfSingle(float v) {
    uint32_t raw = 0;
    std::memcpy(&raw, &v, sizeof raw);
    return OfPrimitive(PrimitiveType::Single, raw);
}

float Value::AsSingle() const {
    uint32_t raw = static_cast<uint32_t>(bits);
    float f = 0;
    std::memcpy(&f, &raw, sizeof f);
    return f;
}

Value Value::OfDecimal(const std::string* text) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.primitive = PrimitiveType::Decimal;
    v.text = text;
    return v;
}

Value Value::OfString(const std::string* text) {
    Value v;
    v.kind = ValueKind::String;
    v.text = text;
    return v;
}

Value Value::OfObject(Object* object) {
    Value v;
    v.kind = ValueKind::Object;
    v.object = object;
    return v;
}

Value Value::OfArray(Array* array) {
    Value v;
    v.kind = ValueKind::Array;
    v.array = array;
    return v;
}

ClassLayout& ClassLayout::Add(std::string name, MemberType type) {
    members.push_back(MemberInfo{std::move(name), std::move(type)});
    return *this;
}

int ClassLayout::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < members.size(); i++) {
        // With repeated names the first member wins.
        if (members[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const Value* Object::Find(std::string_view name) const {
    int i = layout->IndexOf(name);
    // The size check covers an object whose layout gained members after it was created: such a
    // member has no slot and counts as absent.
    return i >= 0 && static_cast<size_t>(i) < values.size() ? &values[static_cast<size_t>(i)] : nullptr;
}

ClassLayout& Graph::NewLayout(std::string className, std::string library) {
    ClassLayout& l = layouts.emplace_back();
    l.className = std::move(className);
    l.library = std::move(library);
    return l;
}

Object& Graph::NewObject(const ClassLayout& layout) {
    Object& o = objects.emplace_back(layout);
    o.index = static_cast<uint32_t>(objects.size() - 1);
    // One null slot per member the layout has at this moment; later additions to the layout do not
    // reach this object.
    o.values.resize(layout.members.size());
    return o;
}

Array& Graph::NewArray(MemberType elementType) {
    Array& a = arrays.emplace_back();
    a.index = static_cast<uint32_t>(arrays.size() - 1);
    a.elementType = std::move(elementType);
    return a;
}

const std::string* Graph::KeepText(std::string text) {
    return &texts.emplace_back(std::move(text));
}

Value Graph::NewString(std::string text) {
    return Value::OfString(KeepText(std::move(text)));
}

}  // namespace arc::nrbf
