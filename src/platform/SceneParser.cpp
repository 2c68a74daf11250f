// Reading scene and template files into descriptions.
#include <string_view>

#include "platform/ComponentRegistry.h"
#include "platform/SceneLibrary.h"
#include "platform/XmlReader.h"

namespace arc {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view OBJECT_ATTRIBUTES[] = {"name"sv, "active"sv, "position"sv, "rotation"sv, "scale"sv};
constexpr std::string_view UI_ATTRIBUTES[] = {"anchorMin"sv, "anchorMax"sv, "anchoredPosition"sv, "sizeDelta"sv,
                                              "pivot"sv,     "offsetMin"sv, "offsetMax"sv,        "fill"sv};

template <size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N]) {
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// The elements that make an object; anything else inside one is a component.
enum class Element { None, Object, Ui, Canvas, Use };

Element ElementOf(std::string_view name) {
    if (name == "object") return Element::Object;
    if (name == "ui") return Element::Ui;
    if (name == "canvas") return Element::Canvas;
    if (name == "use") return Element::Use;
    return Element::None;
}

std::string NameOf(Element element) {
    switch (element) {
        case Element::Object: return "object";
        case Element::Ui: return "ui";
        case Element::Canvas: return "canvas";
        case Element::Use: return "use";
        case Element::None: break;
    }
    return "";
}

// Reads the document's nodes through views into the reader and copies only what a description
// keeps: a course's scene has well over a thousand objects, and this is most of its first load.
class Parser {
public:
    Parser(std::string_view text, const std::string& fileName) : reader(text, fileName), file(fileName) {}

    std::shared_ptr<const SceneDescription> Run() {
        auto description = std::make_shared<SceneDescription>();
        bool sawRoot = false;
        while (reader.Read()) {
            if (reader.Kind() != XmlReader::NodeKind::Element) continue;
            const std::string_view name = reader.NameView();
            if (!sawRoot) {
                if (name != "scene" && name != "template")
                    reader.Fail("expected <scene> or <template>, found <" + std::string(name) + ">");
                sawRoot = true;
                description->name = reader.Attribute("name").value_or("");
                if (reader.IsEmptyElement()) break;
                continue;
            }
            const Element element = ElementOf(name);
            if (element == Element::None)
                reader.Fail("expected <object>, <ui>, <canvas> or <use>, found <" + std::string(name) + ">");
            description->roots.push_back(ParseObject(element, false));
        }
        if (!sawRoot) throw SceneError(file + ":1: empty document");
        return description;
    }

private:
    std::shared_ptr<const SceneNode> ParseObject(Element element, bool insideUi) {
        auto node = std::make_shared<SceneNode>();
        node->file = file;
        node->line = reader.Line();
        node->isCanvas = element == Element::Canvas;
        node->isUi = element == Element::Ui || node->isCanvas || (element == Element::Use && insideUi);
        if (element == Element::Object && insideUi) reader.Fail("<object> inside a UI tree: use <ui>");
        ReadObjectAttributes(*node, element);
        if (reader.IsEmptyElement()) return node;
        const int depth = reader.Depth();
        while (reader.Read()) {
            const auto kind = reader.Kind();
            if (kind == XmlReader::NodeKind::EndElement && reader.Depth() == depth) break;
            if (kind != XmlReader::NodeKind::Element) continue;
            const std::string_view name = reader.NameView();
            if (const Element child = ElementOf(name); child != Element::None) {
                if (element == Element::Use) reader.Fail("<use> takes no children");
                node->children.push_back(ParseObject(child, node->isUi));
            } else {
                node->components.push_back(ParseComponent(std::string(name)));
            }
        }
        return node;
    }

    void ReadObjectAttributes(SceneNode& node, Element element) {
        // Room for exactly the attributes kept (a course has a thousand objects or more).
        const int count = reader.AttributeCount();
        size_t kept = 0;
        for (int i = 0; i < count; ++i) {
            const std::string_view key = reader.AttributeViewAt(i).first;
            kept += key != "name" && !(element == Element::Use && key == "template");
        }
        node.attributes.reserve(kept);
        for (int i = 0; i < count; ++i) {
            const auto [key, value] = reader.AttributeViewAt(i);
            if (key == "name") {
                node.name = value;
            } else if (element == Element::Use && key == "template") {
                node.templateName = value;
            } else if (OneOf(key, OBJECT_ATTRIBUTES) || (node.isUi && OneOf(key, UI_ATTRIBUTES))) {
                node.attributes.emplace_back(key, value);
            } else {
                reader.Fail("unknown attribute '" + std::string(key) + "' on <" + NameOf(element) + ">");
            }
        }
        if (element == Element::Use && node.templateName.empty()) reader.Fail("<use> needs a template attribute");
        if (element != Element::Use && node.name.empty()) reader.Fail("<" + NameOf(element) + "> needs a name");
    }

    SceneComponentNode ParseComponent(std::string type) {
        const TypeInfo* info = ComponentRegistry::Instance().Find(type);
        if (!info) reader.Fail("unknown component type '" + type + "'");
        SceneComponentNode c;
        c.type = std::move(type);
        c.line = reader.Line();
        const int count = reader.AttributeCount();
        c.fields.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto [name, value] = reader.AttributeViewAt(i);
            if (!info->FindField(std::string(name))) reader.Fail(c.type + " has no field '" + std::string(name) + "'");
            c.fields.emplace_back(name, value);
        }
        if (!reader.IsEmptyElement()) {
            const int depth = reader.Depth();
            while (reader.Read()) {
                if (reader.Kind() == XmlReader::NodeKind::EndElement && reader.Depth() == depth) break;
                if (reader.Kind() == XmlReader::NodeKind::Element)
                    reader.Fail("a component takes no child elements (<" + reader.Name() + ">)");
            }
        }
        return c;
    }

    XmlReader reader;
    std::string file;
};

}  // namespace

std::shared_ptr<const SceneDescription> SceneLibrary::Parse(std::string_view text, const std::string& fileName) {
    try {
        return Parser(text, fileName).Run();
    } catch (const XmlError& e) {
        throw SceneError(e.what());
    }
}

}  // namespace arc
