#pragma once
// A race the page's tests drive by a replay, in the page's own frame loop: the same race, its
// frames cut by the browser, recorded as a player's race is. The browser test plays a lap
// recorded on the desktop here and then plays the replay recorded here on the desktop: both
// builds must give the same lap time, turns and flags.
//
//   Module.ccall("ArcWebDriveReplay", "string", ["string"], [replayText])   // starts it
//   Module.ccall("ArcWebReplayResult", "string", [], [])   // "" while it runs, then one JSON
//      object: {"ending":"finished","lapTime":20.68,"turns":8,"flags":4,"replay":"arc-replay 1\n..."}
namespace arc {
class Engine;
}

namespace arc::web::PageReplay {

// Hooks the driver into the frame loop (once, before the first frame).
void Install(Engine& engine);

}  // namespace arc::web::PageReplay
