/*
 * Builds and reads the object graphs of a few .NET generic collections and boxed values.
 * CollectionWriter creates layouts, objects and arrays in its graph and keeps the layouts for
 * reuse, filling in capacities and versions as if the items had been added one at a time. The Read
 * functions go the other way: they check class names, member types and sizes, throw FormatError on
 * a mismatch, and pass over bookkeeping members that do not affect the contents.
 */
#include "platform/nrbf/NetCollections.h"

#include <unordered_set>

#include "platform/nrbf/NetTypeName.h"

namespace arc::nrbf {

namespace {

// The number after the backtick is the count of type arguments.
constexpr std::string_view LIST = "System.Collections.Generic.List`1";
constexpr std::string_view QUEUE = "System.Collections.Generic.Queue`1";
constexpr std::string_view DICTIONARY = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view KEY_VALUE_PAIR = "System.Collections.Generic.KeyValuePair`2";
constexpr std::string_view INT32_COMPARER = "System.Collections.Generic.GenericEqualityComparer`1";

std::string CoreName(std::string_view type) {
    return QualifiedName(type, CORE_LIBRARY);
}

std::string Int32PairArguments(std::string_view definition) {
    return GenericTypeName(definition, {CoreName("System.Int32"), CoreName("System.Int32")});
}

// Bucket count of a Dictionary after `count` insertions: the runtime starts at 3 buckets and,
// when full, grows to the first prime of its table at or above twice the count.
int32_t HashSize(size_t count) {
    static const int32_t PRIMES[] = {
        3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521, 631, 761, 919, 1103,
        1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103, 12143, 14591, 17519, 21023, 25229,
        30293, 36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307, 270371, 324449,
        389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249};
    if (count == 0) return 0;
    int64_t size = 3;
    // Replays the growth: 4 entries go from 3 to 7, the first prime at or above 6, and 8 entries
    // go on to 17. Past the end of the table the doubled size is used as it is.
    while (static_cast<size_t>(size) < count) {
        int64_t wanted = 2 * size;
        int64_t next = wanted;
        for (int32_t p : PRIMES) {
            if (p >= wanted) {
                next = p;
                break;
            }
        }
        size = next;
    }
    return static_cast<int32_t>(size);
}

// Never returns, so callers may use the checked pointer right after the test.
[[noreturn]] void WrongValue(const std::string& expected, const Value& found) {
    throw FormatError("expected " + expected + ", found " + DescribeValue(found));
}

// The definition and all arguments must match exactly, and the parsed name may have no suffix;
// expected serves only the error message.
const Object& ExpectClass(const Value& v, std::string_view definition, const std::vector<std::string_view>& arguments,
                          const std::string& expected) {
    const Object* o = v.AsObject();
    if (!o) WrongValue(expected, v);
    auto name = ParseTypeName(o->ClassName());
    if (!name || name->definition != definition || name->arguments != arguments || !name->suffix.empty())
        WrongValue(expected, v);
    return *o;
}

// Tells a missing member from one of the wrong type, and settles the type before AsInt32() is
// called.
int32_t Int32Member(const Object& o, std::string_view member) {
    const Value* v = o.Find(member);
    if (!v) throw FormatError(o.ClassName() + " has no member " + std::string(member));
    if (!v->IsPrimitive(PrimitiveType::Int32))
        throw FormatError("member " + std::string(member) + " of " + o.ClassName() + " is not an Int32");
    return v->AsInt32();
}

// The array a collection keeps its slots in; null counts as empty.
const std::vector<Value>& SlotsMember(const Object& o, std::string_view member) {
    // Static, because the function returns a reference that must outlive the call. A missing
    // member counts as empty too, which an empty Dictionary relies on: it is written without
    // KeyValuePairs.
    static const std::vector<Value> NONE;
    const Value* v = o.Find(member);
    if (!v || v->IsNull()) return NONE;
    if (!v->AsArray()) throw FormatError("member " + std::string(member) + " of " + o.ClassName() + " is not an array");
    return v->AsArray()->elements;
}

}  // namespace

std::string ListElement::TypeName() const {
    switch (kind) {
        case Kind::Int32: return "System.Int32";
        case Kind::String: return "System.String";
        default: return className;
    }
}

std::string ListElement::QualifiedName() const {
    // nrbf:: is needed because inside the struct the plain name means this member function.
    return kind == Kind::Class ? nrbf::QualifiedName(className, library) : CoreName(TypeName());
}

std::string ListTypeName(const ListElement& element) {
    return GenericTypeName(LIST, {element.QualifiedName()});
}

int32_t GrownCapacity(size_t count) {
    if (count == 0) return 0;
    // Doubles from 4, so 1 to 4 items take 4 slots and 5 items take 8.
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

// Looks up a layout by key and makes it on first use. created tells the caller to add the members,
// which must happen just once because the objects built from that layout share it. The key can
// differ from the class name, so that one class can have two layouts.
ClassLayout& CollectionWriter::Layout(const std::string& key, const std::string& className, const std::string& library,
                                      bool& created) {
    auto it = layouts.find(key);
    created = it == layouts.end();
    if (created) it = layouts.emplace(key, &graph.NewLayout(className, library)).first;
    return *it->second;
}

Value CollectionWriter::Boxed(const char* className, Value v) {
    bool created = false;
    ClassLayout& layout = Layout(className, className, {}, created);
    // The member type comes from the first value boxed, so a class name must always be paired with
    // the same primitive type.
    if (created) layout.Add("m_value", MemberType::OfPrimitive(v.Primitive()));
    Object& o = graph.NewObject(layout);
    o.values[0] = v;
    return Value::OfObject(&o);
}

Value CollectionWriter::BoxedInt32(int32_t v) {
    return Boxed("System.Int32", Value::OfInt32(v));
}

Value CollectionWriter::BoxedBoolean(bool v) {
    return Boxed("System.Boolean", Value::OfBoolean(v));
}

CollectionWriter::ListKind& CollectionWriter::ListKindOf(const ListElement& element) {
    // One entry per element type, holding the shared layout and, once it is needed, the shared
    // empty array.
    for (ListKind& k : listKinds) {
        if (k.element == element) return k;
    }
    std::string name = ListTypeName(element);
    ClassLayout& layout = graph.NewLayout(name, {});
    layout.Add("_items", element.kind == ListElement::Kind::Int32    ? MemberType::OfPrimitiveArray(PrimitiveType::Int32)
                         : element.kind == ListElement::Kind::String ? MemberType::OfStringArray()
                                                                     : MemberType::OfClass(element.className + "[]", element.library));
    layout.Add("_size", MemberType::OfPrimitive(PrimitiveType::Int32));
    layout.Add("_version", MemberType::OfPrimitive(PrimitiveType::Int32));
    listKinds.push_back(ListKind{element, &layout, nullptr});
    return listKinds.back();
}

Value CollectionWriter::List(const ListElement& element, std::vector<Value> items) {
    ListKind& kind = ListKindOf(element);
    // Taken here because items is moved from below.
    auto size = static_cast<int32_t>(items.size());
    // Empty lists of one element type share a single array, made by the first of them.
    Array* slots = items.empty() ? kind.empty : nullptr;
    if (!slots) {
        MemberType slotType = element.kind == ListElement::Kind::Int32    ? MemberType::OfPrimitive(PrimitiveType::Int32)
                              : element.kind == ListElement::Kind::String ? MemberType::OfString()
                                                                          : MemberType::OfClass(element.className, element.library);
        slots = &graph.NewArray(std::move(slotType));
        slots->elements = std::move(items);
        // Unused slots are filled up to the capacity: three integers are stored in four slots, the
        // last one 0.
        Value spare = element.kind == ListElement::Kind::Int32 ? Value::OfInt32(0) : Value();
        slots->elements.resize(static_cast<size_t>(GrownCapacity(static_cast<size_t>(size))), spare);
        if (size == 0) kind.empty = slots;
    }
    Object& list = graph.NewObject(*kind.layout);
    // The order must follow the layout: _items, _size, _version. The version equals the size, one
    // change for each item added.
    list.values = {Value::OfArray(slots), Value::OfInt32(size), Value::OfInt32(size)};
    return Value::OfObject(&list);
}

Value CollectionWriter::DateTimeQueue(const std::vector<DateTime>& times) {
    std::string name = GenericTypeName(QUEUE, {CoreName("System.DateTime")});
    bool created = false;
    ClassLayout& layout = Layout(name, name, std::string(SYSTEM_LIBRARY), created);
    if (created) {
        layout.Add("_array", MemberType::OfSystemClass("System.DateTime[]"));
        for (const char* m : {"_head", "_tail", "_size", "_version"}) layout.Add(m, MemberType::OfPrimitive(PrimitiveType::Int32));
    }
    int32_t capacity = GrownCapacity(times.size());
    Array& slots = graph.NewArray(MemberType::OfPrimitive(PrimitiveType::DateTime));
    for (const DateTime& t : times) slots.elements.push_back(Value::OfPrimitive(PrimitiveType::DateTime, t.ToBinaryRaw()));
    slots.elements.resize(static_cast<size_t>(capacity), Value::OfPrimitive(PrimitiveType::DateTime, 0));
    // Each growth (0 to 4, then doubling) counts as a change, as each append does.
    int32_t growths = 0;
    for (int32_t c = capacity; c >= 4; c /= 2) growths++;
    // Five times take 8 slots, so _tail is 5, _size 5 and _version 7, for five appends and two
    // growths. Four times fill their 4 slots exactly, so _tail wraps to 0 and _version is 5.
    auto size = static_cast<int32_t>(times.size());
    Object& queue = graph.NewObject(layout);
    queue.values = {Value::OfArray(&slots), Value::OfInt32(0), Value::OfInt32(size == capacity ? 0 : size),
                    Value::OfInt32(size), Value::OfInt32(size + growths)};
    return Value::OfObject(&queue);
}

Value CollectionWriter::KeyValuePair(int32_t key, int32_t value) {
    std::string name = Int32PairArguments(KEY_VALUE_PAIR);
    bool created = false;
    ClassLayout& layout = Layout(name, name, {}, created);
    if (created) {
        layout.Add("key", MemberType::OfPrimitive(PrimitiveType::Int32));
        layout.Add("value", MemberType::OfPrimitive(PrimitiveType::Int32));
    }
    Object& pair = graph.NewObject(layout);
    // KeyValuePair is a struct in .NET, so its object is marked as a value type.
    pair.valueType = true;
    pair.values = {Value::OfInt32(key), Value::OfInt32(value)};
    return Value::OfObject(&pair);
}

Value CollectionWriter::Int32Dictionary(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
    std::string name = Int32PairArguments(DICTIONARY);
    std::string comparerName = GenericTypeName(INT32_COMPARER, {CoreName("System.Int32")});
    std::string pairName = Int32PairArguments(KEY_VALUE_PAIR);
    bool created = false;
    // An empty dictionary has no KeyValuePairs member, so the two shapes need separate layouts
    // under one class name; the suffix changes only the cache key.
    ClassLayout& layout = Layout(name + (pairs.empty() ? "" : "+pairs"), name, {}, created);
    if (created) {
        layout.Add("Version", MemberType::OfPrimitive(PrimitiveType::Int32));
        layout.Add("Comparer", MemberType::OfSystemClass(comparerName));
        layout.Add("HashSize", MemberType::OfPrimitive(PrimitiveType::Int32));
        if (!pairs.empty()) layout.Add("KeyValuePairs", MemberType::OfSystemClass(pairName + "[]"));
    }
    // The comparer has no members to add, so created is not looked at again.
    ClassLayout& comparerLayout = Layout(comparerName, comparerName, {}, created);
    Object& dictionary = graph.NewObject(layout);
    dictionary.values[0] = Value::OfInt32(static_cast<int32_t>(pairs.size()));
    dictionary.values[1] = Value::OfObject(&graph.NewObject(comparerLayout));
    dictionary.values[2] = Value::OfInt32(HashSize(pairs.size()));
    // Index 3 is KeyValuePairs, which only the layout for a filled dictionary has.
    if (!pairs.empty()) {
        Array& slots = graph.NewArray(MemberType::OfSystemClass(pairName));
        for (const auto& [key, value] : pairs) slots.elements.push_back(KeyValuePair(key, value));
        dictionary.values[3] = Value::OfArray(&slots);
    }
    return Value::OfObject(&dictionary);
}

std::string DescribeValue(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Null: return "null";
        case ValueKind::Primitive: return "a primitive value";
        case ValueKind::String: return "a string";
        case ValueKind::Array: return "an array";
        case ValueKind::Object: return "a " + v.AsObject()->ClassName() + " object";
    }
    return "?";
}

// The number sits in the m_value member of an object; a bare Int32 primitive is refused.
int32_t ReadBoxedInt32(const Value& v) {
    const Object* o = v.AsObject();
    if (!o || o->ClassName() != "System.Int32") WrongValue("a boxed System.Int32", v);
    return Int32Member(*o, "m_value");
}

bool ReadBoxedBoolean(const Value& v) {
    const Object* o = v.AsObject();
    if (!o || o->ClassName() != "System.Boolean") WrongValue("a boxed System.Boolean", v);
    const Value* m = o->Find("m_value");
    if (!m || !m->IsPrimitive(PrimitiveType::Boolean)) throw FormatError("System.Boolean without a Boolean m_value");
    return m->AsBoolean();
}

const std::string& ReadString(const Value& v) {
    // Null is refused as well, since its kind is not String. The result is a reference and not a
    // copy, so it must not outlive the value's text.
    if (v.Kind() != ValueKind::String) WrongValue("a string", v);
    return *v.Text();
}

std::vector<Value> ReadList(const Value& v, std::string_view elementType) {
    const Object& o = ExpectClass(v, LIST, {elementType}, "a List of " + std::string(elementType));
    int32_t size = Int32Member(o, "_size");
    const std::vector<Value>& slots = SlotsMember(o, "_items");
    // Slots may outnumber items, but not the reverse. A _size of 3 over 4 slots returns the first
    // three and drops the spare one.
    if (size < 0 || static_cast<size_t>(size) > slots.size())
        throw FormatError("List of " + std::string(elementType) + " claims " + std::to_string(size) + " items in " +
                          std::to_string(slots.size()) + " slots");
    return std::vector<Value>(slots.begin(), slots.begin() + size);
}

std::vector<DateTime> ReadDateTimeQueue(const Value& v) {
    const Object& o = ExpectClass(v, QUEUE, {"System.DateTime"}, "a Queue of System.DateTime");
    int32_t head = Int32Member(o, "_head");
    int32_t size = Int32Member(o, "_size");
    const std::vector<Value>& slots = SlotsMember(o, "_array");
    // Comes before the range check because an empty queue may have no slots at all, and then no
    // head would fit, not even 0.
    if (size == 0) return {};
    if (size < 0 || static_cast<size_t>(size) > slots.size() || head < 0 || static_cast<size_t>(head) >= slots.size())
        throw FormatError("Queue head " + std::to_string(head) + " and size " + std::to_string(size) + " do not fit its " +
                          std::to_string(slots.size()) + " slots");
    std::vector<DateTime> times;
    for (size_t i = 0; i < static_cast<size_t>(size); i++) {
        // The slots form a ring: with _head 3 and _size 2 over 4 slots, the times come from slots
        // 3 and 0.
        const Value& slot = slots[(static_cast<size_t>(head) + i) % slots.size()];
        // A slot of another type and a tick count beyond MAX_TICKS both end in the error below.
        auto time = slot.IsPrimitive(PrimitiveType::DateTime) ? DateTime::FromBinaryRaw(slot.Bits()) : std::nullopt;
        if (!time) throw FormatError("Queue slot holds no valid DateTime");
        times.push_back(*time);
    }
    return times;
}

std::vector<std::pair<int32_t, int32_t>> ReadInt32Dictionary(const Value& v) {
    const Object& o = ExpectClass(v, DICTIONARY, {"System.Int32", "System.Int32"}, "a Dictionary of System.Int32 to System.Int32");
    std::vector<std::pair<int32_t, int32_t>> pairs;
    std::unordered_set<int32_t> keys;
    // Reads just the pairs, in stored order; Version, Comparer and HashSize are not looked at.
    for (const Value& slot : SlotsMember(o, "KeyValuePairs")) {
        const Object& pair = ExpectClass(slot, KEY_VALUE_PAIR, {"System.Int32", "System.Int32"}, "a KeyValuePair of System.Int32");
        int32_t key = Int32Member(pair, "key");
        if (!keys.insert(key).second) throw FormatError("Dictionary holds key " + std::to_string(key) + " twice");
        pairs.emplace_back(key, Int32Member(pair, "value"));
    }
    return pairs;
}

}  // namespace arc::nrbf
