#pragma once
// Kinds of component that the engine's per-frame passes look for on every object (the UI's
// canvases, canvas groups, graphics, masks, layout groups...). Whether a component is of a kind
// is decided once per component, the first time anyone asks, by the test the kind was defined
// with (a dynamic_cast); an object keeps the union of its components' kinds. A pass over a
// thousand objects then reads a bit of each instead of casting every component of every object
// every frame, and a component type defined anywhere (a new screen's) is found like any other.
//
//   static const ComponentRole GRAPHIC = ComponentRoles::Define<Graphic>();
//   if (object.HasComponentRole(GRAPHIC))
//       for (size_t i = 0; i < object.ComponentCount(); ++i)
//           if (Component* c = object.ComponentAt(i); c->HasRole(GRAPHIC)) static_cast<Graphic*>(c)->...
//
// Kinds may be defined at any time (at most 32); a definition makes every component and object
// decide again at its next question.
#include <cstdint>

namespace arc {

class Component;

using ComponentRole = uint32_t;  // one bit

class ComponentRoles {
public:
    using Test = bool (*)(const Component&);

    template <class T>
    static ComponentRole Define() {
        return Define([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    static ComponentRole Define(Test test);

    // The kinds a component is of, by every test defined so far.
    static uint32_t Decide(const Component& c);
    // Bumped by each definition; cached answers of an older generation are decided again.
    static uint32_t Generation() { return generation; }

private:
    static inline uint32_t generation = 1;  // asked for every component of every object each frame
};

}  // namespace arc
