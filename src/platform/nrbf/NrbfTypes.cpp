/*
 * Turns raw format codes into names and sizes, and builds MemberType values. Each factory starts
 * from a default MemberType, which is an Object with a Null primitive and empty names, and sets
 * just the fields its kind uses; since operator== compares every field, two descriptions built the
 * same way compare equal.
 */
#include "platform/nrbf/NrbfTypes.h"

#include <utility>

namespace arc::nrbf {

const char* RecordTypeName(int tag) {
    // Indexed by tag, so the order must follow the values of RecordType; entry 9, for example, is
    // MemberReference.
    static const char* const NAMES[RECORD_TYPE_COUNT] = {
        "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
        "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
        "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive",
        "ArraySingleObject", "ArraySingleString",
    };
    return tag >= 0 && tag < RECORD_TYPE_COUNT ? NAMES[tag] : "";
}

bool IsValuePrimitive(int code) {
    // Code 4 has no enumerator in PrimitiveType, and the upper bound leaves out 17 (Null) and 18
    // (String). The parameter is an int, so a raw code can be tested before it is cast to the
    // enum.
    return code >= 1 && code <= 16 && code != 4;
}

int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        // Char and Decimal land here, but so do Null and String, so a result of 0 alone does not
        // tell a caller that the type can carry a value.
        default: return 0;
    }
}

MemberType MemberType::OfPrimitive(PrimitiveType type) {
    MemberType t;
    t.binaryType = BinaryType::Primitive;
    t.primitive = type;
    return t;
}

MemberType MemberType::OfString() {
    MemberType t;
    t.binaryType = BinaryType::String;
    return t;
}

MemberType MemberType::OfObject() {
    return MemberType{};
}

MemberType MemberType::OfSystemClass(std::string className) {
    MemberType t;
    t.binaryType = BinaryType::SystemClass;
    t.className = std::move(className);
    return t;
}

MemberType MemberType::OfClass(std::string className, std::string library) {
    MemberType t;
    t.binaryType = BinaryType::Class;
    t.className = std::move(className);
    t.library = std::move(library);
    return t;
}

MemberType MemberType::OfStringArray() {
    MemberType t;
    t.binaryType = BinaryType::StringArray;
    return t;
}

MemberType MemberType::OfPrimitiveArray(PrimitiveType type) {
    MemberType t;
    t.binaryType = BinaryType::PrimitiveArray;
    t.primitive = type;
    return t;
}

}  // namespace arc::nrbf
