#pragma once
// Base of every engine object that others may refer to: game objects and their components.
//
// Every live Object has an id in the process-wide object table. An id is an index plus a
// generation; when the object is freed its slot's generation moves on, so an old id (and every
// Handle made from it) reads as null from then on, even after the slot is reused.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace arc {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }

    // The live object with this id, or null once it has been freed.
    static Object* Lookup(ObjectId id);
    // Number of live objects (for leak checks in tests).
    static size_t LiveCount();

private:
    ObjectId id;
};

// A weak, generation-checked reference. Reads as null once the target is freed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* target) : id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

    T* Get() const {
        Object* o = Object::Lookup(id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id == o.id; }
    ObjectId Id() const { return id; }

private:
    ObjectId id;
};

}  // namespace arc
