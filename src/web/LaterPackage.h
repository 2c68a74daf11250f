#pragma once
// The page's second data package: what only later screens need (most of the music, the courses'
// art, the course pictures), app/later.data with its file list app/later.json, fetched in the
// background after the first frame and unpacked into the page's file system beside the first
// package's files. A screen that needs it and is asked for before it is here waits for it behind
// the game's loading indicator; the screens that may open before (the splash, title, main menu
// and settings) need nothing from it. Once it is here the page asks the browser to keep every
// file of the game for offline play (web/sw.js).
#include <functional>
#include <string>

namespace arc {
class Engine;
struct CommandLine;
}  // namespace arc

namespace arc::web::LaterPackage {

// True for a scene that draws nothing from the later package.
bool IsEarlyScene(const std::string& scene);
// True when the game's first scene, as the command line chooses it, is such a scene.
bool FirstSceneIsEarly(const CommandLine& cl);
// Starts the download (once; later calls only add `onArrival`, run at once when it is here).
// A failed download is tried again, a little later each time, until it arrives.
void Fetch(std::function<void()> onArrival = {});
bool Arrived();
// Holds the engine's scene loads that need the package until it is here, with the loading
// indicator over the current screen meanwhile.
void Install(Engine& engine);

}  // namespace arc::web::LaterPackage
