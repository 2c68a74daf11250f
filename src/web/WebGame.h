#pragma once
// The game in a web page. main() hands over here and returns at once; the page keeps running:
//   1. the player's files load from IndexedDB (WebStorage);
//   2. the window (the page's canvas), sound, engine and first scene start as on the desktop;
//   3. each animation frame of the page then runs one frame of the engine (no loop of our own:
//      a loop would never give the page back to the browser).
// Console lines for the page's tests: "arc-web: started (language L)" once the first scene is
// loaded, "arc-web: first frame" after it was drawn; arcRally.firstFrameMs says when.
// A failure to start, an error escaping a frame or the game quitting stops the loop and shows on
// the page; the page closing stops it quietly. Hiding the page saves the preferences.
#include "platform/CommandLine.h"

namespace arc::web {

// Starts the game as the command line asks (the page passes its query as options); returns the
// exit code for main(): 0, the game then goes on in the page.
int StartInPage(const CommandLine& cl);

}  // namespace arc::web
