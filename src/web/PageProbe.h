#pragma once
// What the page's tests may ask the running game, through
//   Module.ccall("ArcWebInspect", "string", ["string"], ["SwitchButton/Label"])
// The answer is JSON about the object at that path (a name anywhere in the loaded scenes, then
// names of children below it):
//   {"found":false}
//   {"found":true,"active":true,"x":0.5,"y":0.61,"text":"CONTINUE"}
// x and y are the centre of a UI object's rectangle as fractions of the canvas element, from its
// top left corner (absent for objects that are not UI); text is its label's text, if it has one.
#include <string>

namespace arc::web::PageProbe {

std::string Inspect(const std::string& path);

}  // namespace arc::web::PageProbe
