/*
 * Serialises a graph breadth-first: Run writes the header, then drains a queue of objects and
 * arrays, and the records it writes add the nodes they refer to. A node gets its id when it is
 * first met, so a MemberReference can come before the record it points to. Value-type objects are
 * the exception: Slot writes them in place, recursing through ClassRecord. One counter feeds the
 * ids of nodes, strings and libraries, and that state lasts for a single stream, so a StreamWriter
 * serves one Run.
 */
#include "platform/nrbf/NrbfWriter.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/nrbf/ByteWriter.h"

namespace arc::nrbf {

namespace {

void Tag(ByteWriter& w, RecordType type) {
    w.U8(static_cast<uint8_t>(type));
}

class StreamWriter {
public:
    StreamWriter(const Graph& graph, std::vector<uint8_t>& out)
        : w(out), objectIds(graph.ObjectCount(), 0), arrayIds(graph.ArrayCount(), 0) {}

    void Run(const Value& root) {
        if (root.Kind() != ValueKind::Object && root.Kind() != ValueKind::Array && root.Kind() != ValueKind::String)
            throw std::invalid_argument("the root of a stream must be an object, an array or a string");
        Header();
        if (root.Kind() == ValueKind::String) {
            // Takes id 1 just as Enqueue would, so the root id in the header holds for a string
            // too.
            NewString(*root.Text());
        } else {
            Enqueue(root);
        }
        while (!pending.empty()) {
            // Copied out because pop_front destroys the queued element before TopLevel uses it.
            Value next = pending.front();
            pending.pop_front();
            TopLevel(next);
        }
        Tag(w, RecordType::MessageEnd);
    }

private:
    void Header() {
        Tag(w, RecordType::SerializedStreamHeader);
        w.I32(1);   // root id: the root is always the first object met
        w.I32(-1);  // header id
        w.I32(1);
        w.I32(0);
    }

    // The id given to an object or array of the graph; 0 until it is met.
    int32_t& IdOf(const Value& v) {
        // Objects and arrays have separate index ranges, so object 0 and array 0 need different
        // tables. The value must be one of the two.
        const Object* o = v.AsObject();
        std::vector<int32_t>& ids = o ? objectIds : arrayIds;
        uint32_t index = o ? o->index : v.AsArray()->index;
        if (index >= ids.size()) throw std::invalid_argument("a value of another graph cannot be written");
        return ids[index];
    }

    // Stores the id before the record is written, so a node met again while it waits, even one
    // that refers to itself, gets a plain reference and is not queued twice.
    int32_t Enqueue(const Value& v) {
        int32_t id = counter++;
        IdOf(v) = id;
        pending.push_back(v);
        return id;
    }

    void TopLevel(const Value& v) {
        int32_t id = IdOf(v);
        if (const Object* o = v.AsObject()) {
            ClassRecord(*o, id);
        } else {
            ArrayRecord(*v.AsArray(), id);
        }
    }

    // Writes a whole record at once, so it may be called only between records, before the tag of
    // the record that needs the id. An empty name means no library and writes nothing.
    void DeclareLibrary(const std::string& name) {
        if (name.empty() || libraryIds.count(name)) return;
        int32_t id = counter++;
        libraryIds.emplace(name, id);
        Tag(w, RecordType::BinaryLibrary);
        w.I32(id);
        w.LengthPrefixedString(name);
    }

    void DeclareLibraries(const ClassLayout& layout) {
        DeclareLibrary(layout.library);
        for (const MemberInfo& m : layout.members) {
            if (m.type.binaryType == BinaryType::Class) DeclareLibrary(m.type.library);
        }
    }

    void TypeDetail(const MemberType& t) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: w.U8(static_cast<uint8_t>(t.primitive)); break;
            case BinaryType::SystemClass: w.LengthPrefixedString(t.className); break;
            case BinaryType::Class:
                w.LengthPrefixedString(t.className);
                w.I32(libraryIds.at(t.library));
                break;
            // String, Object, ObjectArray and StringArray need no further detail, so nothing is
            // written for them.
            default: break;
        }
    }

    void ClassRecord(const Object& o, int32_t id) {
        const ClassLayout& layout = *o.layout;
        if (o.values.size() != layout.members.size())
            throw std::invalid_argument("object of " + layout.className + " has a value count unlike its class");
        // Layouts are matched by address, not by content: two equal layouts at different addresses
        // each get a full class record.
        auto known = layoutIds.find(&layout);
        if (known != layoutIds.end()) {
            Tag(w, RecordType::ClassWithId);
            w.I32(id);
            // The id of the first object written with this layout, whose record holds the names
            // and types. It is negative if that object was written inline.
            w.I32(known->second);
        } else {
            ClassHeader(layout, id);
        }
        for (size_t i = 0; i < layout.members.size(); i++) MemberValue(layout.members[i], o.values[i]);
    }

    void ClassHeader(const ClassLayout& layout, int32_t id) {
        // Has to come before the tag below, because library records cannot sit inside the class
        // record, and the at() lookups further down throw for a name that was not declared.
        DeclareLibraries(layout);
        // Stored before the member values are written, so an inline object of this layout among
        // them already uses ClassWithId.
        layoutIds.emplace(&layout, id);
        bool system = layout.library.empty();
        Tag(w, system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        w.I32(id);
        w.LengthPrefixedString(layout.className);
        w.I32(static_cast<int32_t>(layout.members.size()));
        for (const MemberInfo& m : layout.members) w.LengthPrefixedString(m.name);
        // The format wants the binary types of all members first and their details after, so these
        // loops cannot be merged.
        for (const MemberInfo& m : layout.members) w.U8(static_cast<uint8_t>(m.type.binaryType));
        for (const MemberInfo& m : layout.members) TypeDetail(m.type);
        if (!system) w.I32(libraryIds.at(layout.library));
    }

    // A primitive member goes out as bare bytes without a tag, since the class record already
    // states its type. Hence the check: a value of another type would be decoded wrongly, and the
    // records after it could be misread.
    void MemberValue(const MemberInfo& m, const Value& v) {
        if (m.type.binaryType != BinaryType::Primitive) {
            Slot(v);
            return;
        }
        if (!v.IsPrimitive(m.type.primitive))
            throw std::invalid_argument("member " + m.name + " needs a value of its primitive type");
        Primitive(v);
    }

    void Primitive(const Value& v) {
        switch (v.Primitive()) {
            case PrimitiveType::Char: w.Utf8Char(static_cast<uint32_t>(v.Bits())); break;
            case PrimitiveType::Decimal: w.LengthPrefixedString(*v.Text()); break;
            default: w.Fixed(v.Bits(), PrimitiveSize(v.Primitive()));
        }
    }

    void NewString(const std::string& text) {
        int32_t id = counter++;
        // The key is a view of the text, not a copy, so the graph's strings must stay in place
        // until Run ends.
        strings.emplace(text, id);
        Tag(w, RecordType::BinaryObjectString);
        w.I32(id);
        w.LengthPrefixedString(text);
    }

    void Reference(int32_t id) {
        Tag(w, RecordType::MemberReference);
        w.I32(id);
    }

    // A non-primitive member or an element of a non-primitive array.
    void Slot(const Value& v) {
        switch (v.Kind()) {
            case ValueKind::Null: Tag(w, RecordType::ObjectNull); return;
            case ValueKind::Primitive:
                // The declared type does not say which primitive this is, so its type code goes
                // ahead of the value.
                Tag(w, RecordType::MemberPrimitiveTyped);
                w.U8(static_cast<uint8_t>(v.Primitive()));
                Primitive(v);
                return;
            case ValueKind::String: {
                auto it = strings.find(*v.Text());
                if (it != strings.end()) return Reference(it->second);
                return NewString(*v.Text());
            }
            default: break;
        }
        // The number comes from the shared counter and is negated: with the counter at 5 the
        // object gets -5, and the next new id is 6.
        if (v.AsObject() && v.AsObject()->valueType) return ClassRecord(*v.AsObject(), -(counter++));
        int32_t id = IdOf(v);
        Reference(id != 0 ? id : Enqueue(v));
    }

    void ArrayRecord(const Array& a, int32_t id) {
        const MemberType& e = a.elementType;
        auto length = static_cast<int32_t>(a.elements.size());
        if (e.binaryType == BinaryType::Primitive) {
            Tag(w, RecordType::ArraySinglePrimitive);
            w.I32(id);
            w.I32(length);
            w.U8(static_cast<uint8_t>(e.primitive));
            // The elements follow without tags, so each must have the type stated once in the
            // array's header.
            for (const Value& v : a.elements) {
                if (!v.IsPrimitive(e.primitive)) throw std::invalid_argument("primitive array holds a value of another type");
                Primitive(v);
            }
            return;
        }
        if (e.binaryType == BinaryType::String || e.binaryType == BinaryType::Object) {
            Tag(w, e.binaryType == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
            w.I32(id);
            w.I32(length);
        } else {
            if (e.binaryType == BinaryType::Class) DeclareLibrary(e.library);
            Tag(w, RecordType::BinaryArray);
            w.I32(id);
            w.U8(0);  // single-dimensional, zero-based
            w.I32(1);
            w.I32(length);
            w.U8(static_cast<uint8_t>(e.binaryType));
            TypeDetail(e);
        }
        Elements(a.elements);
    }

    // Folds neighbouring nulls into one record: a, null, null, null, b becomes a, a run of 3, then
    // b. The array's length still counts each null as a slot.
    void Elements(const std::vector<Value>& elements) {
        size_t i = 0;
        while (i < elements.size()) {
            size_t run = 0;
            while (i + run < elements.size() && elements[i + run].IsNull()) run++;
            if (run == 0) {
                Slot(elements[i++]);
                continue;
            }
            NullRun(run);
            i += run;
        }
    }

    // The three forms take 1, 2 and 5 bytes. The middle one has a single-byte count, so 255 is its
    // longest run.
    void NullRun(size_t run) {
        if (run == 1) {
            Tag(w, RecordType::ObjectNull);
        } else if (run < 256) {
            Tag(w, RecordType::ObjectNullMultiple256);
            w.U8(static_cast<uint8_t>(run));
        } else {
            Tag(w, RecordType::ObjectNullMultiple);
            w.I32(static_cast<int32_t>(run));
        }
    }

    ByteWriter w;
    // Starts at 1 so that 0 can mean "not met yet" in the id tables, and so that the root matches
    // the header. A root object whose class names one library gets 1, the library 2, and the next
    // new string or node 3.
    int32_t counter = 1;
    std::vector<int32_t> objectIds;  // by Object::index
    std::vector<int32_t> arrayIds;   // by Array::index
    std::unordered_map<std::string_view, int32_t> strings;
    std::unordered_map<std::string, int32_t> libraryIds;
    std::unordered_map<const ClassLayout*, int32_t> layoutIds;
    std::deque<Value> pending;
};

}  // namespace

void WriteStream(const Graph& graph, std::vector<uint8_t>& out) {
    StreamWriter(graph, out).Run(graph.root);
}

}  // namespace arc::nrbf
