#pragma once
// The object graphs under which .NET records boxed primitives and its standard generic
// collections (List`1, Queue`1 of DateTime, Dictionary`2 of Int32 to Int32), built and read
// back member by member.
//
// The writers copy what .NET Framework 4 and Mono write, including their capacity growth and
// change counters for collections filled by appending, so that a collection built from its
// elements comes out byte for byte as the runtime would write it. The readers accept what the
// common runtimes write: any library names, any comparer object, either description of a
// DateTime array, and any counter values. They throw FormatError when the value is not the
// expected collection.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf/DateTime.h"
#include "platform/nrbf/NrbfGraph.h"

namespace arc::nrbf {

// What a List holds.
struct ListElement {
    enum class Kind { Int32, String, Class };
    Kind kind = Kind::Int32;
    std::string className;  // Class only
    std::string library;    // Class only: the class's full library name

    static ListElement OfInt32() { return {}; }
    static ListElement OfString() { return ListElement{Kind::String, {}, {}}; }
    static ListElement OfClass(std::string className, std::string library) {
        return ListElement{Kind::Class, std::move(className), std::move(library)};
    }
    // The element type as a List's type name quotes it ("System.Int32, mscorlib, ...").
    std::string QualifiedName() const;
    // "System.Int32", "System.String" or the class name.
    std::string TypeName() const;

    bool operator==(const ListElement&) const = default;
};

// The type name of List<element> ("System.Collections.Generic.List`1[[...]]").
std::string ListTypeName(const ListElement& element);

// Capacity of a List or Queue after `count` appends to a new one (0, 4, 8, 16, ...).
int32_t GrownCapacity(size_t count);

// Builds collection objects in one graph. Empty lists of one element type share one empty
// array, as the runtime's static empty arrays make them do within a stream.
class CollectionWriter {
public:
    explicit CollectionWriter(Graph& graph) : graph(graph) {}

    Value BoxedInt32(int32_t v);
    Value BoxedBoolean(bool v);
    Value List(const ListElement& element, std::vector<Value> items);
    Value DateTimeQueue(const std::vector<DateTime>& times);
    Value Int32Dictionary(const std::vector<std::pair<int32_t, int32_t>>& pairs);

private:
    // The layout cached under `key`; `created` tells whether the caller must add its members.
    ClassLayout& Layout(const std::string& key, const std::string& className, const std::string& library, bool& created);
    Value Boxed(const char* className, Value v);
    Value KeyValuePair(int32_t key, int32_t value);

    struct ListKind {
        ListElement element;
        ClassLayout* layout;
        Array* empty;  // the shared empty array, once made
    };
    ListKind& ListKindOf(const ListElement& element);

    Graph& graph;
    std::map<std::string, ClassLayout*> layouts;
    std::vector<ListKind> listKinds;  // a handful per graph: found by comparison, no name built
};

// Readers of the same values. `elementType` is "System.Int32", "System.String" or a class name.
int32_t ReadBoxedInt32(const Value& v);
bool ReadBoxedBoolean(const Value& v);
const std::string& ReadString(const Value& v);
// The list's used elements (its first _size slots).
std::vector<Value> ReadList(const Value& v, std::string_view elementType);
// The queue's entries, oldest first.
std::vector<DateTime> ReadDateTimeQueue(const Value& v);
// The dictionary's pairs in stored order; a repeated key is an error, as it is for the runtime.
std::vector<std::pair<int32_t, int32_t>> ReadInt32Dictionary(const Value& v);

// Describes a value for error messages ("System.Int32 object", "string", "null").
std::string DescribeValue(const Value& v);

}  // namespace arc::nrbf
