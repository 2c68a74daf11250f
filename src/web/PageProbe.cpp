#include "web/PageProbe.h"

#include <emscripten.h>

#include <sstream>

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "platform/ui/Text.h"

namespace arc::web::PageProbe {

namespace {
// For "SwitchButton/Label" the first name is searched in the whole world, then the loop steps to
// the child "Label". A step that is not found makes object null and ends the walk.
GameObject* FindPath(const std::string& path) {
    if (!World::Exists()) return nullptr;
    std::istringstream names(path);
    std::string name;
    std::getline(names, name, '/');
    GameObject* object = World::Current().Find(name);
    while (object && std::getline(names, name, '/')) object = object->FindChild(name);
    return object;
}

// The centre of the object's rectangle as fractions of the window, from the top left.
std::string CentreFields(const RectTransform& rect) {
    Vec2 corners[4];
    rect.WorldCorners(corners);
    // Corners 0 and 2 are taken as opposite ones, so their average is the centre even when the
    // rectangle is rotated.
    const Vec2 centre{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    const Vec2 pixel = Screen::CanvasToWindow(centre);
    const float width = static_cast<float>(Screen::WindowPixelWidth());
    const float height = static_cast<float>(Screen::WindowPixelHeight());
    // Dividing by a zero size would give inf or nan, which JSON cannot hold, so x and y are left
    // out.
    if (width <= 0.0f || height <= 0.0f) return "";
    std::ostringstream out;
    out << ",\"x\":" << pixel.x / width << ",\"y\":" << pixel.y / height;
    return out.str();
}
}  // namespace

std::string Inspect(const std::string& path) {
    GameObject* object = FindPath(path);
    if (!object) return "{\"found\":false}";
    std::string json = std::string("{\"found\":true,\"active\":") + (object->ActiveInHierarchy() ? "true" : "false");
    if (const RectTransform* rect = object->rectTransform()) json += CentreFields(*rect);
    if (const Text* label = object->GetComponent<Text>()) json += ",\"text\":" + JsonString(label->text);
    return json + "}";
}

}  // namespace arc::web::PageProbe

// C linkage and the keep-alive mark let ccall find the function by this name; a null path is
// handled as an empty one.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ArcWebInspect(const char* path) {
    // ccall copies the answer before the next call replaces it.
    static std::string answer;
    answer = arc::web::PageProbe::Inspect(path ? path : "");
    return answer.c_str();
}
