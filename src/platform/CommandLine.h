#pragma once
// The game's command line. Parsing never exits or prints; the caller decides.
#include <optional>
#include <string>
#include <vector>

namespace arc {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool mute = false;
    bool debug = false;  // the screens show their debug buttons
    bool frameStats = false;  // log the frames shown once a second (for measuring)
    int frames = -1;  // -1: run until the window closes
    std::string scene;
    std::string course;
    std::string screenshot;
    std::string dataDir;
    std::string configDir;
    std::string server;  // the online services' address; empty: the setting decides
    std::string drawing;  // "gpu", "software"; empty: chosen by the display
    int width = 540;
    int height = 960;
    // A tool mode instead of the game: "save print FILE", "replay FILE", ...
    std::vector<std::string> command;
    std::string error;  // non-empty when the arguments were wrong

    static CommandLine Parse(int argc, const char* const* argv);
    static const char* HelpText();
};

}  // namespace arc
