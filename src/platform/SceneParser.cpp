// Reading scene and template files into descriptions.
#include <set>

#include "platform/ComponentRegistry.h"
#include "platform/SceneLibrary.h"
#include "platform/XmlReader.h"

namespace arc {

namespace {

// Attributes that every object element accepts besides the template of a <use>; for elements
// outside a UI tree this is the whole list.
const std::set<std::string>& ObjectAttributes() {
    static const std::set<std::string> names = {"name", "active", "position", "rotation", "scale"};
    return names;
}

const std::set<std::string>& UiAttributes() {
    static const std::set<std::string> names = {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta",
                                                "pivot",     "offsetMin", "offsetMax",        "fill"};
    return names;
}

// Inside an object, an element outside this list is taken as a component type name, so no
// component type can use one of these four names.
bool IsObjectElement(const std::string& element) {
    return element == "object" || element == "ui" || element == "canvas" || element == "use";
}

// Recursive descent over a forward-only reader. ParseObject and ParseComponent start with the
// reader on their opening tag and return with it on the matching end tag, or still on the tag when
// it is empty. The checks count on reader.Fail not returning, since the code after them goes on as
// if they had passed.
class Parser {
public:
    Parser(const std::string& text, const std::string& fileName) : reader(text, fileName), file(fileName) {}

    std::shared_ptr<const SceneDescription> Run() {
        auto description = std::make_shared<SceneDescription>();
        bool sawRoot = false;
        while (reader.Read()) {
            if (reader.Kind() != XmlReader::NodeKind::Element) continue;
            const std::string element = reader.Name();
            if (!sawRoot) {
                if (element != "scene" && element != "template")
                    reader.Fail("expected <scene> or <template>, found <" + element + ">");
                sawRoot = true;
                description->name = reader.Attribute("name").value_or("");
                // An empty root such as <scene/> gives a description with no roots, not an error.
                if (reader.IsEmptyElement()) break;
                continue;
            }
            if (!IsObjectElement(element))
                reader.Fail("expected <object>, <ui>, <canvas> or <use>, found <" + element + ">");
            // Nothing encloses a root, so a top-level <use> is not marked as UI and may not carry
            // anchors, while a top-level <ui> may.
            description->roots.push_back(ParseObject(element, false));
        }
        if (!sawRoot) throw SceneError(file + ":1: empty document");
        return description;
    }

private:
    std::shared_ptr<const SceneNode> ParseObject(const std::string& element, bool insideUi) {
        auto node = std::make_shared<SceneNode>();
        node->file = file;
        node->line = reader.Line();
        node->isCanvas = element == "canvas";
        // A <use> takes its kind from its place: under a <canvas> or <ui> it is a UI node and
        // accepts anchorMin, under an <object> it does not. This must be set before
        // ReadObjectAttributes, which tests isUi.
        node->isUi = element == "ui" || node->isCanvas || (element == "use" && insideUi);
        if (element == "object" && insideUi) reader.Fail("<object> inside a UI tree: use <ui>");
        ReadObjectAttributes(*node, element);
        if (reader.IsEmptyElement()) return node;
        const int depth = reader.Depth();
        while (reader.Read()) {
            const auto kind = reader.Kind();
            // End tags of nested objects are consumed by the recursive calls, so the end tag at
            // the starting depth is this object's own. In <canvas><ui></ui></canvas> the inner
            // call takes </ui> and this loop stops at </canvas>.
            if (kind == XmlReader::NodeKind::EndElement && reader.Depth() == depth) break;
            if (kind != XmlReader::NodeKind::Element) continue;
            const std::string child = reader.Name();
            if (IsObjectElement(child)) {
                // A <use> may still list components; only nested objects are refused.
                if (element == "use") reader.Fail("<use> takes no children");
                node->children.push_back(ParseObject(child, node->isUi));
            } else {
                node->components.push_back(ParseComponent(child));
            }
        }
        return node;
    }

    // Checks attribute names only. Values stay as text in file order, so a malformed position
    // passes here. The name and template go to their own fields and are not repeated in the
    // attribute list.
    void ReadObjectAttributes(SceneNode& node, const std::string& element) {
        for (int i = 0; i < reader.AttributeCount(); ++i) {
            auto [key, value] = reader.AttributeAt(i);
            if (key == "name") {
                node.name = value;
            } else if (element == "use" && key == "template") {
                node.templateName = value;
            } else if (ObjectAttributes().count(key) || (node.isUi && UiAttributes().count(key))) {
                node.attributes.emplace_back(key, value);
            } else {
                reader.Fail("unknown attribute '" + key + "' on <" + element + ">");
            }
        }
        // An empty value counts as missing. Only a <use> may leave out its name.
        if (element == "use" && node.templateName.empty()) reader.Fail("<use> needs a template attribute");
        if (element != "use" && node.name.empty()) reader.Fail("<" + element + "> needs a name");
    }

    SceneComponentNode ParseComponent(const std::string& type) {
        // Component types must be registered before a file that uses them is parsed.
        const TypeInfo* info = ComponentRegistry::Instance().Find(type);
        if (!info) reader.Fail("unknown component type '" + type + "'");
        SceneComponentNode c;
        c.type = type;
        c.line = reader.Line();
        for (int i = 0; i < reader.AttributeCount(); ++i) {
            auto field = reader.AttributeAt(i);
            if (!info->FindField(field.first)) reader.Fail(type + " has no field '" + field.first + "'");
            c.fields.push_back(std::move(field));
        }
        if (!reader.IsEmptyElement()) {
            // Reads on to the component's own end tag; otherwise ParseObject would take elements
            // nested here as parts of the owning object.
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

// Turns reader errors into SceneError, so callers handle one exception type for malformed markup
// and for rule violations.
std::shared_ptr<const SceneDescription> SceneLibrary::Parse(const std::string& text, const std::string& fileName) {
    try {
        return Parser(text, fileName).Run();
    } catch (const XmlError& e) {
        throw SceneError(e.what());
    }
}

}  // namespace arc
