#pragma once
// Everything the game adds to the engine at start-up: its component types, the UI, the first
// scene, and the tool modes of the command line. Shared by the executable and the tests.
#include <string>

#include "platform/CommandLine.h"
#include "platform/Engine.h"

namespace arc::GameSetup {

// The folder of the running program (an installed game keeps its data and programs there).
std::string ExecutableFolder();
// Where the text resources (catalogues, phrase files, scenes) and the built assets live.
std::string ResourceFolder();
std::string AssetFolder();
// Points Resources at those folders, and the XML reader at the build's prepared documents
// (data/xml.pack), so that the game's own scenes, catalogues and phrases are not parsed again.
void UseGameFolders();

// Registers every component type of the engine and the game (once per process).
void RegisterComponents();
// Installs the online game services when an address is given (the command line's --server,
// else the preference "onlineServer", else the setting of that name); otherwise the local ones
// stay. Before Install.
void ChooseGameServices(const CommandLine& cl);
// Registers components and hooks the UI into this engine.
void Install(Engine& engine);
// Loads the first scene the command line asks for. False with a reason when it cannot.
bool Start(Engine& engine, const CommandLine& cl, std::string& error);
// Tool modes ("save print FILE", ...): ends the process with the tool's exit code once its
// output is flushed and its scratch folder removed (a sanitizer build returns the code instead,
// for the leak check at the end of a normal exit).
int RunTool(const CommandLine& cl);

}  // namespace arc::GameSetup
