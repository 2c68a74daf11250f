#include "platform/FieldValue.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/World.h"

namespace arc {

namespace {
// Whitespace-separated words (a scene sets thousands of vectors: no stream, no locale).
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        at = text.find_first_not_of(" \t\r\n\v\f", at);
        if (at == std::string::npos) break;
        const size_t end = text.find_first_of(" \t\r\n\v\f", at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end;
    }
    return words;
}

float ParseFloat(const std::string& word) {
    if (word.empty()) throw FieldError("expected a number, found nothing");
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const float v = std::strtof(word.c_str(), &end);
    // The end test refuses trailing text such as "1.5f", and ERANGE refuses numbers too big for a
    // float such as "1e99".
    if (end != word.c_str() + word.size() || errno == ERANGE) throw FieldError("expected a number, found '" + word + "'");
    return v;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    // Blank text is an empty list; without this test it would give one empty part. Empty parts
    // inside a list are kept, so "a,,b" gives three parts and "a," gives two.
    if (Trim(text).empty()) return parts;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        parts.push_back(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

void ParseFieldValue(const std::string& text, int& out, FieldContext&) {
    const std::string t = Trim(text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    // Empty text needs its own test, because strtol would return 0 with end at the end of the
    // text. The INT32 limits matter where long is wider than int.
    if (t.empty() || end != t.c_str() + t.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        throw FieldError("expected a whole number, found '" + text + "'");
    out = static_cast<int>(v);
}

void ParseFieldValue(const std::string& text, float& out, FieldContext&) { out = ParseFloat(Trim(text)); }

void ParseFieldValue(const std::string& text, bool& out, FieldContext&) {
    const std::string t = Trim(text);
    if (t == "true" || t == "1") out = true;
    else if (t == "false" || t == "0") out = false;
    else throw FieldError("expected true or false, found '" + text + "'");
}

// Not trimmed, unlike the other types, so spaces around the text are part of the value.
void ParseFieldValue(const std::string& text, std::string& out, FieldContext&) { out = text; }

void ParseFieldValue(const std::string& text, Vec2& out, FieldContext&) {
    const auto w = Words(text);
    if (w.size() != 2) throw FieldError("expected two numbers \"x y\", found '" + text + "'");
    out = {ParseFloat(w[0]), ParseFloat(w[1])};
}

void ParseFieldValue(const std::string& text, Vec3& out, FieldContext&) {
    const auto w = Words(text);
    if (w.size() != 3) throw FieldError("expected three numbers \"x y z\", found '" + text + "'");
    out = {ParseFloat(w[0]), ParseFloat(w[1]), ParseFloat(w[2])};
}

void ParseFieldValue(const std::string& text, Color& out, FieldContext&) {
    if (!Color::Parse(Trim(text).c_str(), out)) throw FieldError("expected a colour #rrggbb or #rrggbbaa, found '" + text + "'");
}

void ParseFieldValue(const std::string& text, Template& out, FieldContext& ctx) {
    if (!ctx.loadTemplate) throw FieldError("templates cannot be loaded here");
    out = ctx.loadTemplate(Trim(text));
}

void ParseFieldValue(const std::string& text, const Sprite*& out, FieldContext&) {
    const std::string name = Trim(text);
    if (name.empty()) {
        out = nullptr;
        return;
    }
    if (!Resources::HasSprite(name)) throw FieldError("no image named '" + name + "'");
    out = Resources::GetSprite(name);
}

void ParseFieldValue(const std::string& text, const AudioClip*& out, FieldContext&) {
    const std::string name = Trim(text);
    if (!Resources::HasAudioClip(name)) throw FieldError("no sound named '" + name + "'");
    out = Resources::GetAudioClip(name);
}

void ParseFieldValue(const std::string& text, BoundOperation& out, FieldContext&) {
    const std::string t = Trim(text);
    // The last dot separates the two, so the target may contain dots itself: "Menu.Panel.Close"
    // gives target "Menu.Panel" and name "Close".
    const auto dot = t.rfind('.');
    out.target = dot == std::string::npos ? "" : t.substr(0, dot);
    out.name = dot == std::string::npos ? t : t.substr(dot + 1);
    // This proves only that some registered type has the operation. Whether the target has it
    // shows in Invoke, which returns false if not.
    if (!ComponentRegistry::Instance().HasOperation(out.name))
        throw FieldError("no component has an operation named '" + out.name + "'");
}

void ParseFieldValue(const std::string& text, Handle<GameObject>& out, FieldContext& ctx) {
    Handle<GameObject>* target = &out;
    auto find = ctx.findObject;
    const std::string name = Trim(text);
    if (name.empty()) return;
    // The lookup waits because the named object may not be built yet. The lambda writes through
    // the address of out, so the field must stay where it is until the queue has run; the finder
    // and the name are copies and do not depend on the context.
    ctx.deferred.push_back([target, find, name] {
        GameObject* o = find ? find(name) : nullptr;
        if (!o) throw FieldError("no object named '" + name + "'");
        *target = Handle<GameObject>(o);
    });
}

namespace {
// Runs the operation on the first component that has it, in component order, and on no other.
// Components of unregistered types are passed over.
bool InvokeOn(const GameObject& object, const std::string& op) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        const TypeInfo* type = ComponentRegistry::Instance().TypeOf(*c);
        if (!type) continue;
        if (const OperationInfo* info = type->FindOperation(op)) {
            info->invoke(*c);
            return true;
        }
    }
    return false;
}

// Depth first, with an object tried before its children, so the first match in tree order ends the
// search.
bool InvokeInTree(const GameObject& root, const std::string& op) {
    if (InvokeOn(root, op)) return true;
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (InvokeInTree(*root.Child(i), op)) return true;
    return false;
}
}  // namespace

bool BoundOperation::Invoke(const GameObject& from) const {
    if (name.empty()) return false;
    // A named target is final: if it is not found or lacks the operation, the search below is not
    // tried.
    if (!target.empty()) {
        GameObject* o = World::Current().Find(target);
        return o && InvokeOn(*o, name);
    }
    // Without a target the nearest object wins, from the caller up through its parents, and only
    // then are the scenes searched.
    for (const GameObject* o = &from; o; o = o->Parent())
        if (InvokeOn(*o, name)) return true;
    World& w = World::Current();
    // Goes from the last scene to the first: with three scenes s is 2, 1, 0 in the body. The test
    // comes before the decrement, so the unsigned index does not wrap inside the loop.
    for (size_t s = w.SceneCount(); s-- > 0;) {
        const Scene& scene = w.SceneAt(s);
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (InvokeInTree(*scene.Root(i), name)) return true;
    }
    return false;
}

}  // namespace arc
