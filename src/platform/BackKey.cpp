#include "platform/BackKey.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"

namespace arc {

namespace {
struct Entry {
    Handle<Component> owner;
    std::function<void()> action;
    uint64_t shownAt = 0;  // when the owner last became active; 0 while it is not
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

uint64_t lastShown = 0;

bool Reachable(const Component& c) { return c.IsActiveAndEnabled() && !c.gameObject().IsDestroyPending(); }

// Drops the freed owners and stamps the ones that came up since the last look.
void Refresh() {
    auto& entries = Entries();
    std::erase_if(entries, [](const Entry& e) { return !e.owner.Get(); });
    for (Entry& e : entries) {
        const bool reachable = Reachable(*e.owner.Get());
        if (!reachable)
            e.shownAt = 0;
        else if (e.shownAt == 0)
            e.shownAt = ++lastShown;
    }
}

Entry* Top() {
    Refresh();
    Entry* top = nullptr;
    for (Entry& e : Entries())
        if (e.shownAt != 0 && (!top || e.shownAt > top->shownAt)) top = &e;
    return top;
}
}  // namespace

void BackKey::Register(const Component& owner, std::function<void()> action) {
    Unregister(owner);
    Entries().push_back(Entry{Handle<Component>(&owner), std::move(action)});
    Refresh();
}

void BackKey::Unregister(const Component& owner) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.owner.Id() == owner.Id(); });
}

void BackKey::Process(InputState& input) {
    const int key = static_cast<int>(Key::Escape);
    const bool released = input.keysUp[key];
    input.keysDown[key] = input.keysUp[key] = false;
    Entry* top = Top();
    if (!released || !top) return;
    // The action may register or free others: it runs on its own copy.
    const std::function<void()> action = top->action;
    action();
}

const Component* BackKey::Target() {
    const Entry* top = Top();
    return top ? top->owner.Get() : nullptr;
}

void BackKey::Reset() {
    Entries().clear();
    lastShown = 0;
}

}  // namespace arc
