#pragma once
// Structural checks on a graph that the reader has just linked together.
#include <functional>
#include <string>

#include "platform/nrbf/NrbfGraph.h"

namespace arc::nrbf {

// Calls `fail` (which must not return) when an object or array can reach itself through its
// members or elements. Walks iteratively, so a long chain cannot exhaust the stack.
void CheckNoReferenceLoops(const Value& root, const std::function<void(const std::string&)>& fail);

}  // namespace arc::nrbf
