/*
 * Walks the graph depth first with its own stack, following objects through their values and
 * arrays through their elements. A node is OnPath while anything below it is still being visited,
 * and Done afterwards. Meeting an OnPath node again is a loop; meeting a Done one is only sharing,
 * which is allowed.
 */
#include "platform/nrbf/GraphCheck.h"

#include <unordered_map>
#include <vector>

namespace arc::nrbf {

namespace {

const std::vector<Value>* Children(const Value& v) {
    if (const Object* o = v.AsObject()) return &o->values;
    if (const Array* a = v.AsArray()) return &a->elements;
    return nullptr;
}

// The address serves as identity, so separate objects with equal contents stay distinct.
const void* Node(const Value& v) {
    if (const Object* o = v.AsObject()) return o;
    return v.AsArray();
}

}  // namespace

void CheckNoReferenceLoops(const Value& root, const std::function<void(const std::string&)>& fail) {
    enum : char { OnPath = 1, Done = 2 };
    struct Frame {
        const std::vector<Value>* children;
        size_t next;
        const void* node;
    };
    if (!Children(root)) return;
    std::unordered_map<const void*, char> state;
    std::vector<Frame> stack{{Children(root), 0, Node(root)}};
    state[Node(root)] = OnPath;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.children->size()) {
            state[top.node] = Done;
            stack.pop_back();
            continue;
        }
        // next moves on now because the push_back below may reallocate the stack, after which top
        // must not be used.
        const Value& child = (*top.children)[top.next++];
        const std::vector<Value>* grandChildren = Children(child);
        if (!grandChildren) continue;
        // A node not seen before starts at 0, which is neither OnPath nor Done.
        char& s = state[Node(child)];
        if (s == OnPath) fail("a reference loop leads back to an object that contains it");
        if (s == Done) continue;
        s = OnPath;
        stack.push_back(Frame{grandChildren, 0, Node(child)});
    }
}

}  // namespace arc::nrbf
