#pragma once
// Reads one MS-NRBF stream (serialization header through message end) into a Graph.
//
// The reader is safe on any input: it never reads past the end of the buffer, sizes every
// allocation by what the remaining bytes can hold (or by the limits below), bounds how deeply
// records nest and rejects reference loops. Anything that does not follow the format throws
// FormatError with the byte offset and the reason.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

namespace arc::nrbf {

// Supplies the member types of a class whose record was written without them
// (ClassWithMembers, SystemClassWithMembers). Returns false when the class is unknown.
using MemberTypeResolver = std::function<bool(const std::string& className, const std::string& library,
                                              const std::vector<std::string>& memberNames,
                                              std::vector<MemberType>& memberTypes)>;

struct ReadLimits {
    // Records written inside other records (value types, inline objects) nest at most this deep.
    int maxDepth = 64;
    // Slots of object and string arrays in one stream, counted before their elements are read
    // (null runs fill many slots from a few bytes, so the bytes alone cannot bound them).
    size_t maxArraySlots = size_t{1} << 20;
};

struct ReadOptions {
    ReadLimits limits;
    MemberTypeResolver resolver;  // may be empty: such records are then rejected
};

// Reads the stream that starts at `offset`. On success `offset` is moved just past the stream's
// MessageEnd record and the graph's root is the object the header names. On failure it throws
// FormatError and leaves `offset` unchanged.
Graph ReadStream(std::span<const uint8_t> bytes, size_t& offset, const ReadOptions& options = {});

}  // namespace arc::nrbf
