#include "platform/SceneLibrary.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "platform/World.h"

namespace arc {

// Builds objects from descriptions: the whole tree first, then the fields (so references to
// objects later in the file resolve), then the lifecycle (Awake, OnEnable) in tree order.
class SceneBuilder {
public:
    SceneBuilder(SceneLibrary& library, World& world) : library(library), world(world) {}

    // Builds one tree and links it in. With a parent, the parent's scene is used and the scene
    // argument may be null; without one, scene is required.
    GameObject* BuildUnder(const std::shared_ptr<const SceneNode>& node, GameObject* parent, Scene* scene) {
        std::unique_ptr<GameObject> owned = Build(node, parent ? parent->IsUi() : false);
        GameObject* raw = owned.get();
        if (parent) {
            raw->parent = parent;
            parent->children.push_back(std::move(owned));
            raw->SetSceneRecursive(parent->scene);
            // Needs the parent link set above, as the active state in the hierarchy depends on the
            // ancestors.
            raw->RefreshActiveInHierarchy();
        } else {
            scene->AddRoot(std::move(owned));
        }
        built.push_back(raw);
        return raw;
    }

    // Sets the fields, resolves references and starts the lifecycle of everything built.
    void Finish() {
        FieldContext ctx;
        ctx.findObject = [this](const std::string& name) { return FindForReference(name); };
        ctx.loadTemplate = [this](const std::string& name) { return library.LoadTemplate(name); };
        // Fields may queue work in ctx.deferred, which runs only after every field has been set.
        for (const PendingField& f : fields) SetField(f, ctx);
        for (size_t i = 0; i < ctx.deferred.size(); ++i) RunDeferred(ctx.deferred[i], i, ctx);
        // All trees lose the flag before the first activation, so lifecycle code that reaches into
        // another tree of this build does not find it still marked.
        for (GameObject* root : built) ClearConstructing(*root);
        for (GameObject* root : built)
            if (root->ActiveInHierarchy()) world.ActivateSubtree(*root);
    }

private:
    // One field waiting for Finish, with the place to name if it fails. The pointers borrow from
    // the parsed nodes and the built components, so both must stay alive until Finish is done.
    struct PendingField {
        Component* component;
        const TypeInfo* type;
        const std::pair<std::string, std::string>* field;
        const SceneNode* node;
        int line;
    };

    std::unique_ptr<GameObject> Build(const std::shared_ptr<const SceneNode>& node, bool parentIsUi) {
        // A node naming a template is built from that template's root instead, which may itself
        // use another template.
        if (!node->templateName.empty()) return BuildUse(*node, parentIsUi);
        auto object = std::make_unique<GameObject>(node->name, node->isUi);
        object->constructing = true;
        object->source = node;
        ApplyAttributes(*object, *node);
        if (node->isCanvas) AddCanvas(*object);
        for (const SceneComponentNode& cn : node->components) AddComponent(*object, cn, *node);
        for (const auto& child : node->children) {
            std::unique_ptr<GameObject> c = Build(child, object->IsUi());
            c->parent = object.get();
            object->children.push_back(std::move(c));
        }
        return object;
    }

    // Builds a template in place of the node that uses it. The template's own attributes are
    // applied inside Build and those of the use afterwards, so the use overrides the template; its
    // name replaces the root's only when given.
    std::unique_ptr<GameObject> BuildUse(const SceneNode& use, bool parentIsUi) {
        Template t;
        try {
            t = library.LoadTemplate(use.templateName);
        } catch (const std::exception& e) {
            // Points a load failure at the line that uses the template. Build stays outside the
            // try because its errors already carry their own location.
            throw SceneError(use.file + ":" + std::to_string(use.line) + ": " + e.what());
        }
        std::unique_ptr<GameObject> object = Build(t.Root(), parentIsUi);
        if (!use.name.empty()) object->SetName(use.name);
        ApplyAttributes(*object, use);
        return object;
    }

    // Stretches the object over its whole parent rectangle. Build calls this after
    // ApplyAttributes, so it replaces anchors and sizeDelta written on the canvas node itself. The
    // object must have a rect.
    void AddCanvas(GameObject& object) {
        object.rect->anchorMin = {0, 0};
        object.rect->anchorMax = {1, 1};
        object.rect->sizeDelta = {0, 0};
        if (const TypeInfo* canvas = ComponentRegistry::Instance().Find("Canvas")) Attach(object, *canvas);
    }

    Component* Attach(GameObject& object, const TypeInfo& type) {
        std::unique_ptr<Component> c = ComponentRegistry::Instance().Create(type);
        Component* raw = c.get();
        c->owner = &object;
        object.components.push_back(std::move(c));
        object.rolesGeneration = 0;
        return raw;
    }

    // Attaches the component now but only records its fields, since a field may refer to an object
    // that is not built yet.
    void AddComponent(GameObject& object, const SceneComponentNode& cn, const SceneNode& node) {
        const TypeInfo* type = ComponentRegistry::Instance().Find(cn.type);
        if (!type) Fail(node, cn.line, "unknown component type '" + cn.type + "'");
        if (type->needsRect && !object.IsUi()) Fail(node, cn.line, cn.type + " belongs on a <ui> object");
        Component* c = Attach(object, *type);
        for (const auto& field : cn.fields) fields.push_back(PendingField{c, type, &field, &node, cn.line});
    }

    void SetField(const PendingField& f, FieldContext& ctx) {
        const FieldInfo* info = f.type->FindField(f.field->first);
        if (!info) Fail(*f.node, f.line, f.type->name + " has no field '" + f.field->first + "'");
        const size_t before = ctx.deferred.size();
        try {
            info->set(*f.component, f.field->second, ctx);
        } catch (const std::exception& e) {
            Fail(*f.node, f.line, f.type->name + "." + f.field->first + ": " + e.what());
        }
        // One origin per newly deferred function keeps deferredOrigin index for index with
        // ctx.deferred. If a field queues two functions, it is added twice, and RunDeferred can
        // name the right field for either.
        for (size_t i = before; i < ctx.deferred.size(); ++i) deferredOrigin.push_back(f);
    }

    void RunDeferred(const std::function<void()>& fn, size_t index, FieldContext&) {
        try {
            fn();
        } catch (const std::exception& e) {
            const PendingField& f = deferredOrigin[index];
            Fail(*f.node, f.line, f.type->name + "." + f.field->first + ": " + e.what());
        }
    }

    // Looks in the trees of this build first, so a reference inside a new instance finds its own
    // child rather than one of the same name elsewhere in the world.
    GameObject* FindForReference(const std::string& name) {
        for (GameObject* root : built)
            if (GameObject* o = root->FindInSubtree(name)) return o;
        return world.Find(name);
    }

    static void ClearConstructing(GameObject& o) {
        o.constructing = false;
        for (auto& c : o.children) ClearConstructing(*c);
    }

    [[noreturn]] static void Fail(const SceneNode& node, int line, const std::string& message) {
        throw SceneError(node.file + ":" + std::to_string(line) + ": " + message);
    }

    static void ApplyAttributes(GameObject& object, const SceneNode& node);

    SceneLibrary& library;
    World& world;
    std::vector<GameObject*> built;
    std::vector<PendingField> fields;
    std::vector<PendingField> deferredOrigin;
};

namespace {
// Parses one attribute and adds its location to any error. The context is a throwaway without
// lookups, and work deferred into it would be lost, so use this only for plain values such as
// numbers, flags and vectors.
template <class T>
T ParseAttr(const SceneNode& node, const std::string& key, const std::string& value) {
    T out{};
    FieldContext ctx;
    try {
        ParseFieldValue(value, out, ctx);
    } catch (const std::exception& e) {
        throw SceneError(node.file + ":" + std::to_string(node.line) + ": attribute " + key + ": " + e.what());
    }
    return out;
}

// The number of words separated by white space.
size_t CountWords(const std::string& text) {
    size_t words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

Vec3 ParsePosition(const SceneNode& node, const std::string& key, const std::string& value) {
    if (CountWords(value) == 2) {
        const Vec2 v = ParseAttr<Vec2>(node, key, value);
        return {v.x, v.y, 0.0f};
    }
    return ParseAttr<Vec3>(node, key, value);
}
}  // namespace

// Applies attributes in the order the node yields them, which matters for the rectangle: offsetMin
// and offsetMax compute size and position from the pivot of that moment, so a pivot applied later
// shifts the corners again. The active flag is only stored here; BuildUnder refreshes the
// hierarchy state once the tree is linked.
void SceneBuilder::ApplyAttributes(GameObject& object, const SceneNode& node) {
    RectTransform* r = object.rectTransform();
    for (const auto& [key, value] : node.attributes) {
        if (key == "active") object.active = ParseAttr<bool>(node, key, value);
        else if (key == "position") object.trans.SetLocalPosition(ParsePosition(node, key, value));
        else if (key == "rotation") object.trans.SetLocalRotation(ParseAttr<float>(node, key, value));
        else if (key == "scale") {
            // A single number scales both axes: "2" becomes "2 2", giving (2, 2, 1).
            const std::string v = value.find(' ') == std::string::npos ? value + " " + value : value;
            const Vec2 s = ParseAttr<Vec2>(node, key, v);
            object.trans.SetLocalScale({s.x, s.y, 1.0f});
        } else if (!r) {
            throw SceneError(node.file + ":" + std::to_string(node.line) + ": " + key + " needs a UI object");
        } else if (key == "anchorMin") r->anchorMin = ParseAttr<Vec2>(node, key, value);
        else if (key == "anchorMax") r->anchorMax = ParseAttr<Vec2>(node, key, value);
        else if (key == "anchoredPosition") r->anchoredPosition = ParseAttr<Vec2>(node, key, value);
        else if (key == "sizeDelta") r->sizeDelta = ParseAttr<Vec2>(node, key, value);
        else if (key == "pivot") r->pivot = ParseAttr<Vec2>(node, key, value);
        else if (key == "offsetMin") r->SetOffsetMin(ParseAttr<Vec2>(node, key, value));
        else if (key == "offsetMax") r->SetOffsetMax(ParseAttr<Vec2>(node, key, value));
        else if (key == "fill" && ParseAttr<bool>(node, key, value)) {
            // Anchors on the parent's corners with zero size and position deltas make both offsets
            // 0 for whatever pivot is set, so the rectangle equals the parent's.
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            r->anchoredPosition = {0, 0};
            r->sizeDelta = {0, 0};
        }
    }
}

// ---------------------------------------------------------------- library

namespace {
// Scene files read from disk, parsed once per process: every engine of a process (a run of many
// replays, a test program) shares them. An entry is read anew when its file changed.
struct ParsedFile {
    std::shared_ptr<const SceneDescription> description;
    struct timespec modified {};
    off_t size = 0;
};
std::map<std::string, ParsedFile>& ParsedFiles() {
    static auto* files = new std::map<std::string, ParsedFile>();  // never destroyed: used until exit
    return *files;
}

// A scene file mapped into memory for as long as it is parsed: the parser reads the text in
// place (a course's scene is over 100 KB; reading it into a growing string would cost the first
// race its copies and fresh pages).
class MappedText {
public:
    explicit MappedText(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            info = st;
            if (st.st_size > 0 && static_cast<size_t>(st.st_size) <= Resources::MAX_TEXT_BYTES) {
                void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (map != MAP_FAILED) {
                    bytes = static_cast<const char*>(map);
                    size = static_cast<size_t>(st.st_size);
                }
            }
        }
        ::close(fd);
    }
    ~MappedText() {
        if (bytes) ::munmap(const_cast<char*>(bytes), size);
    }
    MappedText(const MappedText&) = delete;
    MappedText& operator=(const MappedText&) = delete;

    // Whether the text is in memory (an empty file, one past the limit or one that cannot be
    // mapped is read the ordinary way, which also says what is wrong).
    bool Mapped() const { return bytes != nullptr; }
    std::string_view Text() const { return {bytes, size}; }
    const struct stat& Info() const { return info; }

private:
    const char* bytes = nullptr;
    size_t size = 0;
    struct stat info {};
};
}  // namespace

std::string SceneLibrary::ScenePath(const std::string& name) { return Resources::ResourceFolder() + "/scenes/" + name + ".xml"; }

std::string SceneLibrary::ReadDocument(const std::string& name) {
    auto it = documents.find(name);
    if (it != documents.end()) return it->second;
    if (!Resources::IsSafeName(name)) throw SceneError("bad scene name '" + name + "'");
    const std::string path = ScenePath(name);
    std::string error;
    std::optional<std::string> text = Storage::ReadAll(path, Resources::MAX_TEXT_BYTES, &error);
    if (!text) throw SceneError("no scene file " + path + " (" + error + ")");
    return std::move(*text);
}

std::shared_ptr<const SceneDescription> SceneLibrary::LoadScene(const std::string& name) {
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const SceneDescription> description;
    if (documents.count(name) || !Resources::IsSafeName(name)) {
        description = Parse(ReadDocument(name), name + ".xml");
    } else {
        const std::string path = ScenePath(name);
        ParsedFile& parsed = ParsedFiles()[path];
        // A file parsed before is parsed again only when it changed (a first parse needs no look).
        struct stat st {};
        if (!parsed.description || ::stat(path.c_str(), &st) != 0 || parsed.size != st.st_size ||
            parsed.modified.tv_sec != st.st_mtim.tv_sec || parsed.modified.tv_nsec != st.st_mtim.tv_nsec) {
            const MappedText file(path);
            parsed.description = file.Mapped() ? Parse(file.Text(), name + ".xml") : Parse(ReadDocument(name), name + ".xml");
            // What was parsed: a file changed between the two looks is read again next time.
            parsed.modified = file.Mapped() ? file.Info().st_mtim : st.st_mtim;
            parsed.size = file.Mapped() ? file.Info().st_size : st.st_size;
        }
        description = parsed.description;
    }
    cache[name] = description;
    return description;
}

Template SceneLibrary::LoadTemplate(const std::string& name) {
    auto description = LoadScene(name);
    // A template is an ordinary scene document with one root, since a use stands for a single
    // object.
    if (description->roots.size() != 1)
        throw SceneError(name + ".xml:1: a template holds exactly one root object");
    return Template(name, description->roots.front());
}

void SceneLibrary::BuildScene(const SceneDescription& description, Scene& scene, World& world) {
    SceneBuilder builder(*this, world);
    // All roots go through one builder before Finish, so a field in the first root can refer to an
    // object in the last.
    for (const auto& root : description.roots) builder.BuildUnder(root, nullptr, &scene);
    builder.Finish();
}

GameObject* SceneLibrary::Instantiate(const Template& source, GameObject* parent, World& world) {
    if (!source) throw SceneError("instantiating an empty template");
    return Instantiate(source.Root(), parent, world);
}

// Builds and finishes a single tree, so its fields are set and, if active in the hierarchy, it has
// been activated by the time it is returned.
GameObject* SceneLibrary::Instantiate(const std::shared_ptr<const SceneNode>& node, GameObject* parent, World& world) {
    SceneBuilder builder(*this, world);
    Scene* scene = nullptr;
    // Without a parent the object becomes a root of the world's last scene, so the world must hold
    // at least one.
    if (!parent) scene = &world.SceneAt(world.SceneCount() - 1);
    GameObject* object = builder.BuildUnder(node, parent, scene);
    builder.Finish();
    return object;
}

void SceneLibrary::AddDocument(const std::string& name, std::string text) {
    documents[name] = std::move(text);
    // Drops the parsed form of the old text so the next load uses the new one. Descriptions
    // already held by callers stay valid through their shared pointers.
    cache.erase(name);
}

// Forgets parsed descriptions only; texts given to AddDocument remain and are parsed again on
// demand.
void SceneLibrary::ClearCache() { cache.clear(); }

}  // namespace arc
