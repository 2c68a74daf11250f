/*
 * Parses one serialized stream into a Graph in a single forward pass. After the header, top-level
 * records are read until MessageEnd; class and array records recurse through SlotRecord for what
 * is nested in their members and elements. Nodes are registered by id as they are read, while
 * references are queued as fixups and filled in after the last record, since they may point
 * forward. Member and element counts are checked against the remaining bytes or a slot budget
 * before memory is set aside for them.
 */
#include "platform/nrbf/NrbfReader.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/nrbf/ByteReader.h"
#include "platform/nrbf/GraphCheck.h"

namespace arc::nrbf {

namespace {

std::string TagName(uint8_t tag) {
    const char* name = RecordTypeName(tag);
    return *name ? std::string(name) : "unknown record type " + std::to_string(tag);
}

bool IsClassRecord(uint8_t tag) {
    return tag >= 1 && tag <= 5;
}

bool IsArrayRecord(uint8_t tag) {
    return tag == 7 || tag == 15 || tag == 16 || tag == 17;
}

// What one member or element position holds: a value, a reference still to be resolved, or a
// run of nulls (element positions only).
struct Slot {
    Value value;
    bool isReference = false;
    int32_t referenceId = 0;
    // 0 means the slot holds a value or a reference. A single ObjectNull sets 1, so array filling
    // treats it as a run of one.
    uint32_t nulls = 0;
};

class StreamParser {
public:
    StreamParser(std::span<const uint8_t> bytes, size_t offset, const ReadOptions& options)
        : in(bytes, offset), options(options), slotsLeft(options.limits.maxArraySlots) {}

    // The order matters: references and the root can be looked up only when all ids are known, and
    // the loop check needs the references filled in. endOffset is written last, so a failed read
    // leaves the caller's offset as it was.
    Graph Run(size_t& endOffset) {
        int32_t rootId = Header();
        while (TopLevelRecord()) {
        }
        ResolveReferences();
        graph.root = Lookup(rootId, rootAt, "the header's root object");
        CheckNoReferenceLoops(graph.root, [this](const std::string& why) { in.FailAt(rootAt, why); });
        endOffset = in.Position();
        return std::move(graph);
    }

private:
    struct Fixup {
        // Points at an object's values or an array's elements. That vector must not be resized or
        // moved before ResolveReferences; both are given their full size before the first slot is
        // read, and the graph's deques keep their owners in place.
        std::vector<Value>* slots;
        size_t index;
        int32_t id;
        // Stream position of the slot, kept so that an unknown id is reported where it was used.
        size_t at;
    };

    // Counts nesting of records written inside other records.
    class DepthGuard {
    public:
        // Nested records are read by recursion, so this limit also bounds the call stack. The top
        // level itself is depth 0.
        explicit DepthGuard(StreamParser& p) : p(p) {
            if (++p.depth > p.options.limits.maxDepth)
                p.in.Fail("records nest deeper than " + std::to_string(p.options.limits.maxDepth) + " levels");
        }
        ~DepthGuard() { --p.depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        StreamParser& p;
    };

    uint8_t Tag() {
        uint8_t tag = in.U8();
        // An unknown tag has no counter; the bounds check keeps it from indexing past the array,
        // and the caller then rejects it.
        if (tag < RECORD_TYPE_COUNT) graph.recordCounts[tag]++;
        return tag;
    }

    int32_t Header() {
        if (Tag() != 0) in.FailAt(in.Position() - 1, "a stream must start with a serialization header");
        // Remembered because a missing root or a reference loop is found only at the end, yet is
        // reported at the root id.
        rootAt = in.Position();
        int32_t rootId = in.I32();
        in.I32();  // header id: only remoting gives it a meaning
        int32_t major = in.I32();
        int32_t minor = in.I32();
        if (major != 1 || minor != 0)
            in.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        return rootId;
    }

    bool TopLevelRecord() {
        size_t at = in.Position();
        uint8_t tag = Tag();
        if (tag == static_cast<uint8_t>(RecordType::MessageEnd)) return false;
        if (tag == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
            Library();
        } else if (IsClassRecord(tag)) {
            ClassRecord(tag, at, false);
        } else if (IsArrayRecord(tag)) {
            ArrayRecord(tag, at);
        } else if (tag == static_cast<uint8_t>(RecordType::BinaryObjectString)) {
            StringRecord();
        } else {
            in.FailAt(at, TagName(tag) + " cannot stand at the top level of a stream");
        }
        return true;
    }

    void Library() {
        size_t at = in.Position();
        int32_t id = in.I32();
        std::string name = in.LengthPrefixedString();
        // The name is copied into the map here, so that it can still be moved into the graph's
        // list below.
        if (!libraries.emplace(id, name).second) in.FailAt(at, "library id " + std::to_string(id) + " is declared twice");
        graph.libraries.push_back(std::move(name));
    }

    const std::string& LibraryName(size_t at, int32_t id) {
        auto it = libraries.find(id);
        if (it == libraries.end()) in.FailAt(at, "library id " + std::to_string(id) + " is not declared");
        return it->second;
    }

    void Register(int32_t id, Value v, size_t at) {
        if (id == 0) in.FailAt(at, "object id 0 is not allowed");
        // A second definition is refused because references to the id would then be ambiguous.
        if (!ids.emplace(id, v).second) in.FailAt(at, "object id " + std::to_string(id) + " is defined twice");
    }

    Value Lookup(int32_t id, size_t at, const std::string& what) {
        auto it = ids.find(id);
        if (it == ids.end()) in.FailAt(at, what + " (id " + std::to_string(id) + ") is not in the stream");
        return it->second;
    }

    Value StringRecord() {
        size_t at = in.Position();
        int32_t id = in.I32();
        Value v = graph.NewString(in.LengthPrefixedString());
        Register(id, v, at);
        return v;
    }

    Value PrimitiveValue(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Char: return Value::OfPrimitive(type, in.Utf8Char());
            // The value holds only a pointer, so the text is handed to the graph, which keeps it
            // alive.
            case PrimitiveType::Decimal: return Value::OfDecimal(graph.KeepText(in.LengthPrefixedString()));
            default: return Value::OfPrimitive(type, in.Fixed(PrimitiveSize(type)));
        }
    }

    PrimitiveType PrimitiveCode() {
        uint8_t code = in.U8();
        if (!IsValuePrimitive(code)) in.FailAt(in.Position() - 1, "invalid primitive type " + std::to_string(code));
        return static_cast<PrimitiveType>(code);
    }

    // The extra information that follows a BinaryType in a class or array record.
    MemberType TypeDetail(uint8_t binaryType, size_t at) {
        switch (binaryType) {
            case 0: return MemberType::OfPrimitive(PrimitiveCode());
            case 1: return MemberType::OfString();
            case 2: return MemberType::OfObject();
            case 3: return MemberType::OfSystemClass(in.LengthPrefixedString());
            case 4: {
                std::string name = in.LengthPrefixedString();
                size_t libraryAt = in.Position();
                // The library must already have been declared, as its id is turned into the full
                // name at once.
                return MemberType::OfClass(std::move(name), LibraryName(libraryAt, in.I32()));
            }
            case 5: { MemberType t; t.binaryType = BinaryType::ObjectArray; return t; }
            case 6: return MemberType::OfStringArray();
            case 7: return MemberType::OfPrimitiveArray(PrimitiveCode());
            default: in.FailAt(at, "invalid member type " + std::to_string(binaryType));
        }
    }

    // A count that precedes at least `minBytesEach` bytes per item.
    int32_t Count(const char* what, size_t minBytesEach) {
        size_t at = in.Position();
        int32_t n = in.I32();
        if (n < 0) in.FailAt(at, std::string("negative ") + what);
        if (static_cast<size_t>(n) > in.Remaining() / minBytesEach)
            in.FailAt(at, std::string(what) + " " + std::to_string(n) + " is more than the remaining bytes can hold");
        return n;
    }

    const ClassLayout& NewLayout(uint8_t tag, size_t at) {
        ClassLayout& layout = graph.NewLayout({});
        layout.className = in.LengthPrefixedString();
        // Each member name takes at least its length byte, hence one byte per member.
        int32_t count = Count("member count", 1);
        layout.members.resize(static_cast<size_t>(count));
        for (MemberInfo& m : layout.members) m.name = in.LengthPrefixedString();
        bool typed = tag == 4 || tag == 5;
        if (typed) {
            // All kind bytes come first and their details follow in the same order, so the kinds
            // must be collected before any detail is read. For kinds 0, 1, 4 the details are a
            // primitive code, nothing, then a class name with a library id.
            std::vector<uint8_t> kinds(static_cast<size_t>(count));
            for (uint8_t& k : kinds) k = in.U8();
            for (size_t i = 0; i < kinds.size(); i++) layout.members[i].type = TypeDetail(kinds[i], at);
        }
        if (tag == 3 || tag == 5) {
            size_t libraryAt = in.Position();
            layout.library = LibraryName(libraryAt, in.I32());
        }
        // Has to wait until the library is read, because the resolver is given it along with the
        // class name.
        if (!typed) ResolveTypes(layout, at);
        return layout;
    }

    // Asks the caller's resolver for the types that the record leaves out. It must supply exactly
    // one type per name, in the same order; without them the member bytes cannot be interpreted,
    // so the read fails.
    void ResolveTypes(ClassLayout& layout, size_t at) {
        std::vector<std::string> names;
        for (const MemberInfo& m : layout.members) names.push_back(m.name);
        std::vector<MemberType> types;
        if (!options.resolver || !options.resolver(layout.className, layout.library, names, types) ||
            types.size() != names.size())
            in.FailAt(at, "class " + layout.className + " was written without member types and is not known");
        for (size_t i = 0; i < types.size(); i++) layout.members[i].type = std::move(types[i]);
    }

    Object& ClassRecord(uint8_t tag, size_t at, bool inSlot) {
        size_t idAt = in.Position();
        int32_t id = in.I32();
        const ClassLayout* layout = nullptr;
        if (tag == static_cast<uint8_t>(RecordType::ClassWithId)) {
            size_t metaAt = in.Position();
            // The map holds only ids of records that declared a layout. An id that belongs to
            // another ClassWithId object is therefore not found.
            auto it = layouts.find(in.I32());
            if (it == layouts.end()) in.FailAt(metaAt, "ClassWithId refers to a class record that has not been read");
            layout = it->second;
        } else {
            layout = &NewLayout(tag, at);
            // Stored before the members are read, so that a nested object of the same class can
            // already refer to this layout.
            layouts.emplace(id, layout);
        }
        // Every member takes at least one byte, whatever its type.
        if (layout->members.size() > in.Remaining()) in.FailAt(at, "class " + layout->className + " runs past the end");
        Object& object = graph.NewObject(*layout);
        // A negative id on a record nested in a slot marks an inline value type; a top-level
        // object is never marked as one.
        object.valueType = inSlot && id < 0;
        // Registering before the members are read lets the id be claimed first, so a nested record
        // that reuses it is rejected.
        Register(id, Value::OfObject(&object), idAt);
        for (size_t i = 0; i < layout->members.size(); i++) MemberValue(object, i);
        return object;
    }

    void MemberValue(Object& object, size_t i) {
        const MemberType& type = object.layout->members[i].type;
        // Primitive members are stored as bare values with no record tag, unlike all other
        // members.
        if (type.binaryType == BinaryType::Primitive) {
            object.values[i] = PrimitiveValue(type.primitive);
            return;
        }
        size_t at = in.Position();
        Slot s = SlotRecord(false);
        Place(object.values, i, s, at);
    }

    // Fills a slot now, or queues a fixup that leaves it null until ResolveReferences runs.
    void Place(std::vector<Value>& slots, size_t index, const Slot& s, size_t at) {
        if (s.isReference) {
            fixups.push_back(Fixup{&slots, index, s.referenceId, at});
        } else {
            slots[index] = s.value;
        }
    }

    // One record in a member or element position, after any BinaryLibrary records before it.
    Slot SlotRecord(bool allowNullRun) {
        // Class and array records come back here for their slots, so one guard at this point
        // covers both kinds of nesting. Simple records such as strings and nulls count as a level
        // too.
        DepthGuard guard(*this);
        size_t at = in.Position();
        uint8_t tag = Tag();
        while (tag == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
            Library();
            // Moved past the library record so that later errors point at the record that really
            // fills the slot.
            at = in.Position();
            tag = Tag();
        }
        Slot s;
        switch (static_cast<RecordType>(tag)) {
            case RecordType::ObjectNull: s.nulls = 1; return s;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                if (!allowNullRun) in.FailAt(at, "a run of nulls cannot fill a member");
                s.nulls = NullRunLength(tag == static_cast<uint8_t>(RecordType::ObjectNullMultiple256), at);
                return s;
            case RecordType::MemberReference:
                s.isReference = true;
                s.referenceId = in.I32();
                return s;
            case RecordType::BinaryObjectString: s.value = StringRecord(); return s;
            // This record carries no object id, so nothing is registered and no reference can
            // point to it.
            case RecordType::MemberPrimitiveTyped: s.value = PrimitiveValue(PrimitiveCode()); return s;
            default: break;
        }
        if (IsClassRecord(tag)) {
            s.value = Value::OfObject(&ClassRecord(tag, at, true));
        } else if (IsArrayRecord(tag)) {
            s.value = Value::OfArray(&ArrayRecord(tag, at));
        } else {
            in.FailAt(at, TagName(tag) + " cannot stand in a member or element position");
        }
        return s;
    }

    uint32_t NullRunLength(bool shortRun, size_t at) {
        int64_t n = shortRun ? in.U8() : in.I32();
        // Zero must be refused, since RecordElements reads a count of 0 as "not a run" and would
        // fill a slot with it.
        if (n < 1) in.FailAt(at, "a run of nulls must cover at least one slot");
        return static_cast<uint32_t>(n);
    }

    Array& ArrayRecord(uint8_t tag, size_t at) {
        size_t idAt = in.Position();
        int32_t id = in.I32();
        MemberType element;
        if (tag == static_cast<uint8_t>(RecordType::BinaryArray)) {
            element = BinaryArrayShape(at);
        } else if (tag == static_cast<uint8_t>(RecordType::ArraySinglePrimitive)) {
            element = MemberType::OfPrimitive(PrimitiveType::Null);  // code follows the length
        } else {
            element = tag == static_cast<uint8_t>(RecordType::ArraySingleString) ? MemberType::OfString() : MemberType::OfObject();
        }
        // A BinaryArray gives its length inside the shape, before the element type, so
        // BinaryArrayShape leaves it in pendingLength. It is picked up here before any nested
        // record could overwrite it.
        int32_t length = tag == static_cast<uint8_t>(RecordType::BinaryArray) ? pendingLength : in.I32();
        if (length < 0) in.FailAt(idAt + 4, "negative array length");
        // In this record the type code comes after the length, so the placeholder type set above
        // is completed here, before the array copies it.
        if (tag == static_cast<uint8_t>(RecordType::ArraySinglePrimitive)) element.primitive = PrimitiveCode();
        Array& array = graph.NewArray(element);
        Register(id, Value::OfArray(&array), idAt);
        if (element.binaryType == BinaryType::Primitive) {
            PrimitiveElements(array, static_cast<size_t>(length), at);
        } else {
            RecordElements(array, static_cast<size_t>(length), at);
        }
        return array;
    }

    // Reads a BinaryArray's shape and element type; only one-dimensional arrays are supported.
    MemberType BinaryArrayShape(size_t at) {
        uint8_t shape = in.U8();
        int32_t rank = in.I32();
        if ((shape != 0 && shape != 1 && shape != 3 && shape != 4) || rank != 1)
            in.FailAt(at, "only one-dimensional arrays are supported (array type " + std::to_string(shape) +
                              ", rank " + std::to_string(rank) + ")");
        pendingLength = in.I32();
        // Read only to step over it; the elements are stored from index 0 whatever the bound says.
        if (shape >= 3) in.I32();  // lower bound
        uint8_t kind = in.U8();
        return TypeDetail(kind, at);
    }

    void PrimitiveElements(Array& array, size_t length, size_t at) {
        // Types without a fixed size are counted as at least one byte each. An array of 10 Int32
        // values needs 40 remaining bytes to pass the check below.
        size_t each = static_cast<size_t>(std::max(1, PrimitiveSize(array.elementType.primitive)));
        if (length > in.Remaining() / each) in.FailAt(at, "array of " + std::to_string(length) + " values runs past the end");
        array.elements.reserve(length);
        for (size_t i = 0; i < length; i++) array.elements.push_back(PrimitiveValue(array.elementType.primitive));
    }

    void RecordElements(Array& array, size_t length, size_t at) {
        // Remaining bytes cannot bound this length, because one short null-run record may cover a
        // huge number of slots. A budget shared by all such arrays in the stream is used instead,
        // and it is never refunded.
        if (length > slotsLeft)
            in.FailAt(at, "array of " + std::to_string(length) + " slots exceeds the stream's limit of " +
                              std::to_string(options.limits.maxArraySlots));
        slotsLeft -= length;
        array.elements.resize(length);
        size_t filled = 0;
        // Each record fills one slot or a run of them. With length 5, a string, a run of 3 nulls
        // and a reference move filled to 1, 4 and 5. Null slots need no write, as resize already
        // made them null.
        while (filled < length) {
            size_t slotAt = in.Position();
            Slot s = SlotRecord(true);
            if (s.nulls > length - filled) in.FailAt(slotAt, "a run of nulls runs past the end of its array");
            if (s.nulls == 0) Place(array.elements, filled, s, slotAt);
            filled += s.nulls == 0 ? 1 : s.nulls;
        }
    }

    void ResolveReferences() {
        for (const Fixup& f : fixups) (*f.slots)[f.index] = Lookup(f.id, f.at, "the referenced object");
    }

    ByteReader in;
    const ReadOptions& options;
    Graph graph;
    // Every string, object and array read so far, by its id in the stream.
    std::unordered_map<int32_t, Value> ids;
    // Layouts by the id of the object whose record declared them, for ClassWithId to reuse.
    std::unordered_map<int32_t, const ClassLayout*> layouts;
    std::unordered_map<int32_t, std::string> libraries;
    std::vector<Fixup> fixups;
    // What is left of maxArraySlots for the whole stream, not for one array.
    size_t slotsLeft;
    size_t rootAt = 0;
    int depth = 0;
    int32_t pendingLength = 0;
};

}  // namespace

// offset is where reading starts and, on success, becomes the position just after the MessageEnd
// record, so that a caller can go on with whatever follows.
Graph ReadStream(std::span<const uint8_t> bytes, size_t& offset, const ReadOptions& options) {
    if (offset > bytes.size()) throw FormatError("read starts past the end of the data");
    StreamParser parser(bytes, offset, options);
    return parser.Run(offset);
}

}  // namespace arc::nrbf
