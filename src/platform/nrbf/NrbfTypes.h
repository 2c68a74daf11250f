#pragma once
// The vocabulary of the .NET binary object format (MS-NRBF): record tags, how a member's type
// is described, and the error every reader of the format reports.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace arc::nrbf {

// First byte of every record.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};
inline constexpr int RECORD_TYPE_COUNT = 18;

// The record's name as the format names it ("BinaryLibrary"), or "" for a tag outside the table.
const char* RecordTypeName(int tag);

// How a member or an array element is described in a class or array record.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// True for the primitive types that may carry a value (every listed type but Null and String).
bool IsValuePrimitive(int code);
// Encoded size of a fixed-size primitive; 0 for Char (1 to 4 UTF-8 bytes) and Decimal (a string).
int PrimitiveSize(PrimitiveType type);

// A member's or element's type as a class record states it. `className` is set for SystemClass
// and Class, `library` (the full assembly name) for Class only, `primitive` for Primitive and
// PrimitiveArray.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;
    std::string className;
    std::string library;

    static MemberType OfPrimitive(PrimitiveType type);
    static MemberType OfString();
    static MemberType OfObject();
    static MemberType OfSystemClass(std::string className);
    static MemberType OfClass(std::string className, std::string library);
    static MemberType OfStringArray();
    static MemberType OfPrimitiveArray(PrimitiveType type);

    bool operator==(const MemberType&) const = default;
};

// A stream that does not follow the format, or a value that is not what its reader expects.
// The message says where (byte offset within the input, when known) and what was wrong.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace arc::nrbf
