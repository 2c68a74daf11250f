#pragma once
// Writes a Graph as one MS-NRBF stream in the layout the .NET runtimes' binary formatter uses:
// the root gets id 1, libraries and objects share one id counter, objects and arrays reached
// through a member or element are written as a MemberReference and then as top-level records in
// first-met order, strings are written where first met and referred to after that, value-type
// objects are written inline with negative ids, and the second and later objects of one class
// layout use ClassWithId. A node that several members hold is written once.
#include <cstdint>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

namespace arc::nrbf {

// Appends the stream for graph.root, which must be an object, an array or a string; every node it
// reaches must belong to `graph`. Throws
// std::invalid_argument when the graph cannot be written (a primitive member whose value is not
// of the member's primitive type, a null root).
void WriteStream(const Graph& graph, std::vector<uint8_t>& out);

}  // namespace arc::nrbf
