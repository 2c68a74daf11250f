#pragma once
// Parsing of one component field from its scene-file text, by the field's C++ type.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace arc {

struct SceneNode;
struct Sprite;
struct AudioClip;

class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A template: an object tree described in a file of resources/scenes/, built on demand.
class Template {
public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const SceneNode> root) : name(std::move(name)), root(std::move(root)) {}
    const std::string& Name() const { return name; }
    const std::shared_ptr<const SceneNode>& Root() const { return root; }
    explicit operator bool() const { return root != nullptr; }

private:
    std::string name;
    std::shared_ptr<const SceneNode> root;
};

// An operation bound by name (a button's onClick): "Operation" or "ObjectName.Operation".
struct BoundOperation {
    std::string target;  // object name; empty: the nearest component that has the operation
    std::string name;
    bool Empty() const { return name.empty(); }
    // Runs it as seen from an object: its own components, its ancestors', then the loaded scenes'.
    bool Invoke(const GameObject& from) const;
};

// What a field parser may need: to resolve object names once the whole tree exists.
class FieldContext {
public:
    // Finds an object by name in the tree being built, then in the loaded scenes.
    std::function<GameObject*(const std::string&)> findObject;
    std::function<Template(const std::string&)> loadTemplate;
    std::vector<std::function<void()>> deferred;
};

void ParseFieldValue(const std::string& text, int& out, FieldContext&);
void ParseFieldValue(const std::string& text, float& out, FieldContext&);
void ParseFieldValue(const std::string& text, bool& out, FieldContext&);
void ParseFieldValue(const std::string& text, std::string& out, FieldContext&);
void ParseFieldValue(const std::string& text, Vec2& out, FieldContext&);
void ParseFieldValue(const std::string& text, Vec3& out, FieldContext&);
void ParseFieldValue(const std::string& text, Color& out, FieldContext&);
void ParseFieldValue(const std::string& text, Template& out, FieldContext&);
void ParseFieldValue(const std::string& text, const Sprite*& out, FieldContext&);
void ParseFieldValue(const std::string& text, const AudioClip*& out, FieldContext&);
void ParseFieldValue(const std::string& text, BoundOperation& out, FieldContext&);
void ParseFieldValue(const std::string& text, Handle<GameObject>& out, FieldContext&);

// Comma-separated lists of any parsable value.
template <class T>
void ParseFieldValue(const std::string& text, std::vector<T>& out, FieldContext& ctx);

// Enumerations are written as their number.
template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void ParseFieldValue(const std::string& text, E& out, FieldContext& ctx) {
    int value = 0;
    ParseFieldValue(text, value, ctx);
    out = static_cast<E>(value);
}

// A reference to a component: the named object's component of that type.
template <class T, std::enable_if_t<!std::is_same_v<T, GameObject>, int> = 0>
void ParseFieldValue(const std::string& text, Handle<T>& out, FieldContext& ctx) {
    Handle<T>* target = &out;
    auto find = ctx.findObject;
    ctx.deferred.push_back([target, find, text] {
        GameObject* o = find(text);
        if (!o) throw FieldError("no object named '" + text + "'");
        T* c = o->template GetComponent<T>();
        if (!c) throw FieldError("object '" + text + "' has no such component");
        *target = Handle<T>(c);
    });
}

std::vector<std::string> SplitList(const std::string& text);

template <class T>
void ParseFieldValue(const std::string& text, std::vector<T>& out, FieldContext& ctx) {
    const std::vector<std::string> parts = SplitList(text);
    out.clear();
    out.reserve(parts.size());  // deferred references point into the list: it must not move
    for (const std::string& part : parts) {
        out.emplace_back();
        ParseFieldValue(part, out.back(), ctx);
    }
}

}  // namespace arc
