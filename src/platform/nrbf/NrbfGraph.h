#pragma once
// The object graph of one serialized stream: class objects with ordered, typed members, arrays,
// strings, primitives and nulls.
//
// A Graph owns every node it holds; Values are small handles that point into their Graph and are
// valid as long as it lives. A node that two members refer to is one node, so sharing survives a
// round trip through the reader and the writer. Graphs that the reader returns never contain a
// reference loop.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfTypes.h"

namespace arc::nrbf {

class Object;
class Array;

enum class ValueKind : uint8_t { Null, Primitive, String, Object, Array };

class Value {
public:
    Value() = default;  // null

    static Value OfPrimitive(PrimitiveType type, uint64_t bits);
    static Value OfInt32(int32_t v);
    static Value OfBoolean(bool v);
    static Value OfSingle(float v);
    // A Decimal primitive: the format carries it as its text.
    static Value OfDecimal(const std::string* text);
    static Value OfString(const std::string* text);
    static Value OfObject(Object* object);
    static Value OfArray(Array* array);

    ValueKind Kind() const { return kind; }
    bool IsNull() const { return kind == ValueKind::Null; }
    bool IsPrimitive(PrimitiveType type) const { return kind == ValueKind::Primitive && primitive == type; }
    PrimitiveType Primitive() const { return primitive; }
    // The little-endian bit pattern of a fixed-size primitive; the code point of a Char.
    uint64_t Bits() const { return bits; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    bool AsBoolean() const { return bits != 0; }
    float AsSingle() const;
    // The text of a String or Decimal, null otherwise.
    const std::string* Text() const { return kind == ValueKind::String || IsPrimitive(PrimitiveType::Decimal) ? text : nullptr; }
    Object* AsObject() const { return kind == ValueKind::Object ? object : nullptr; }
    Array* AsArray() const { return kind == ValueKind::Array ? array : nullptr; }

private:
    ValueKind kind = ValueKind::Null;
    PrimitiveType primitive = PrimitiveType::Null;
    union {
        uint64_t bits = 0;
        const std::string* text;
        Object* object;
        Array* array;
    };
};

struct MemberInfo {
    std::string name;
    MemberType type;
};

// What a class record declares once per class and stream: the class name, its library and its
// members in order. Objects of one class share one layout.
class ClassLayout {
public:
    std::string className;
    // Full name of the library that defines the class; empty for the core library (mscorlib),
    // whose classes are written without a library record.
    std::string library;
    std::vector<MemberInfo> members;

    ClassLayout& Add(std::string name, MemberType type);
    // Index of the member with this name, or -1.
    int IndexOf(std::string_view name) const;
};

class Object {
public:
    explicit Object(const ClassLayout& layout) : layout(&layout) {}

    const ClassLayout* layout;
    // One value per member of the layout, in its order.
    std::vector<Value> values;
    // Value types (enums, key/value pairs) are written inline where they are used, never shared.
    bool valueType = false;

    // Position among the graph's objects, from 0 in creation order.
    uint32_t index = 0;

    const std::string& ClassName() const { return layout->className; }
    // The value of the member with this name, or null when the class has no such member.
    const Value* Find(std::string_view name) const;
};

class Array {
public:
    // Primitive elements give a primitive array, String elements a string array, Object
    // elements an object array; any other element type is written as a general single array.
    MemberType elementType;
    std::vector<Value> elements;
    // Position among the graph's arrays, from 0 in creation order.
    uint32_t index = 0;
};

class Graph {
public:
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    Value root;

    ClassLayout& NewLayout(std::string className, std::string library = {});
    // A new object of this layout (which must belong to this graph) with every member null.
    Object& NewObject(const ClassLayout& layout);
    Array& NewArray(MemberType elementType);
    Value NewString(std::string text);
    const std::string* KeepText(std::string text);

    size_t ObjectCount() const { return objects.size(); }
    size_t ArrayCount() const { return arrays.size(); }

    // Filled by the reader: library names in the order they were declared, and how many
    // records of each tag the stream held.
    std::vector<std::string> libraries;
    int recordCounts[RECORD_TYPE_COUNT] = {};

private:
    // Deques keep node addresses stable as nodes are added and when the graph is moved.
    std::deque<ClassLayout> layouts;
    std::deque<Object> objects;
    std::deque<Array> arrays;
    std::deque<std::string> texts;
};

}  // namespace arc::nrbf
