#pragma once
// What the page (web/shell.html) and its tests see of the running game: the global object
// `arcRally`, whose fields the game sets, and console lines that begin with "arc-web: ".
#include <string>

namespace arc::web::PageStatus {

// arcRally[key] = value.
void SetNumber(const char* key, double value);
void SetText(const char* key, const std::string& value);
// Adds one to arcRally[key] (0 when unset).
void Count(const char* key);
// A console line "arc-web: <line>", printed at once (not through the buffered standard output).
void Say(const std::string& line);
// Milliseconds since the page began to load (performance.now()).
double Milliseconds();
// The loading screen stays up after the download, until HideLoadingScreen.
void HoldLoadingScreen();
void HideLoadingScreen();
// The loading screen comes back with this text in place of the bar: the game has stopped.
void ShowFailure(const std::string& text);

}  // namespace arc::web::PageStatus
