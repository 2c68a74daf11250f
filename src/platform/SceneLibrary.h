#pragma once
// Scene and template files: parsing them into descriptions (cached) and building objects.
//
// A scene file (resources/scenes/<name>.xml):
//   <scene>
//     <object name="Main Camera" position="0 0 -10">        a world object
//       <Camera orthographicSize="10"/>                      a component: type name, fields
//     </object>
//     <canvas name="Canvas">                                 a UI root filling the screen
//       <ui name="Panel" anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" sizeDelta="0 200">
//         <Image sprite="ui/panel"/>
//         <Button onClick="OnStartStopButtonPressed"/>
//       </ui>
//     </canvas>
//     <use template="templates/StartingLight" name="Light" position="0 2"/>
//   </scene>
// A template file holds one root object inside <template>. Object attributes: name, active,
// position ("x y" or "x y z"), rotation (degrees), scale ("s" or "x y"); UI objects also take
// anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot, offsetMin, offsetMax and
// fill="true" (stretch over the parent). Every error names the file and line.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FieldValue.h"

namespace arc {

class GameObject;
class Scene;
class World;

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

struct SceneComponentNode {
    std::string type;
    Attributes fields;
    int line = 0;
};

struct SceneNode {
    std::string name;
    std::string file;
    int line = 0;
    bool isUi = false;
    bool isCanvas = false;
    Attributes attributes;
    std::vector<SceneComponentNode> components;
    std::vector<std::shared_ptr<const SceneNode>> children;
    std::string templateName;  // a <use> node: built from that template, then its attributes applied
};

struct SceneDescription {
    std::string name;
    std::vector<std::shared_ptr<const SceneNode>> roots;
};

class SceneLibrary {
public:
    // Parses resources/scenes/<name>.xml once; later calls answer from the cache.
    std::shared_ptr<const SceneDescription> LoadScene(const std::string& name);
    Template LoadTemplate(const std::string& name);
    // Parses a document held in memory (tests, tools); `fileName` appears in errors.
    static std::shared_ptr<const SceneDescription> Parse(std::string_view text, const std::string& fileName);

    void BuildScene(const SceneDescription& description, Scene& scene, World& world);
    GameObject* Instantiate(const Template& source, GameObject* parent, World& world);
    GameObject* Instantiate(const std::shared_ptr<const SceneNode>& node, GameObject* parent, World& world);

    // Text for a scene name that is not read from disk (tests).
    void AddDocument(const std::string& name, std::string text);
    void ClearCache();

private:
    static std::string ScenePath(const std::string& name);
    std::string ReadDocument(const std::string& name);
    std::map<std::string, std::shared_ptr<const SceneDescription>> cache;
    std::map<std::string, std::string> documents;
};

}  // namespace arc
