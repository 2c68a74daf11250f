#pragma once
// A UI callback list: what a button's onClick or a slider's onValueChanged calls.
//
// Two kinds of listener: the operation bound in the scene file (onClick="OnStartPressed" or
// "Director.OnStartPressed", looked up from the sending object at the time of the call), and
// functions added in code. RemoveAllListeners forgets the code listeners only; the scene binding
// stays. A listener added with an owner is skipped once that owner is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "platform/FieldValue.h"
#include "platform/Object.h"

namespace arc {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) { listeners.push_back({ObjectId{}, false, std::move(fn)}); }
    void AddListener(const Object& owner, Listener fn) { listeners.push_back({owner.Id(), true, std::move(fn)}); }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    // Calls the scene binding (as seen from `sender`), then the code listeners in the order they
    // were added. A listener may add or remove listeners; those added now wait for the next call.
    void Invoke(const GameObject& sender, Args... args) {
        if (!binding.Empty()) binding.Invoke(sender);
        const size_t count = listeners.size();
        for (size_t i = 0; i < count && i < listeners.size(); ++i) {
            if (listeners[i].owned && !Object::Lookup(listeners[i].owner)) continue;
            Listener fn = listeners[i].fn;  // a copy: the list may change under the call
            fn(args...);
        }
    }

    BoundOperation binding;

private:
    struct Entry {
        ObjectId owner;
        bool owned;
        Listener fn;
    };
    std::vector<Entry> listeners;
};

// Scene files bind an operation by name, as for any BoundOperation field.
template <class... Args>
void ParseFieldValue(const std::string& text, UiEvent<Args...>& out, FieldContext& ctx) {
    ParseFieldValue(text, out.binding, ctx);
}

}  // namespace arc
