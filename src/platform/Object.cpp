/*
 * Turns ids into live objects through a table of slots. Construction claims a slot and destruction
 * gives it back, both in constant time.
 */
#include "platform/Object.h"

namespace arc {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default id is always null
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};
Table& Objects() {
    // Built on first use, so an object constructed during static initialisation still finds it
    // ready.
    static Table table;
    return table;
}
}  // namespace

Object::Object() {
    Table& t = Objects();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id = ObjectId{index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = Objects();
    Slot& slot = t.slots[id.index];
    slot.object = nullptr;
    // Wrapping past the largest value skips 0, the generation of a default id.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeSlots.push_back(id.index);
    --t.live;
}

Object* Object::Lookup(ObjectId id) {
    const Table& t = Objects();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    // A freed slot already carries its next generation, so an old id fails here before and after
    // reuse.
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return Objects().live; }

}  // namespace arc
