#pragma once
// The start of a screenshot program (run by hand under Xvfb, not a test):
//   <tool> OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// The game gets a scratch folder of its own (the record in scratch/data, the preferences in
// scratch), the chosen language, the game's resources and a muted window of the chosen size.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/sdl/SdlBackend.h"
#include "presentation/Language.h"

namespace arc::test {

struct ShotSession {
    std::string out;
    std::string scratch;
    std::string language;
    SdlOptions options;
    std::unique_ptr<SdlBackend> backend;

    // "-english-540x960.png": what every picture's name ends with.
    std::string Suffix() const {
        return "-" + language.substr(language.find('-') + 1) + "-" + std::to_string(options.width) + "x" +
               std::to_string(options.height) + ".png";
    }
};

// False (with the reason on standard error) when the arguments are wrong or no window opens.
inline bool OpenShotSession(const char* tool, int argc, char** argv, ShotSession& s) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER [language] [WIDTHxHEIGHT]\n", tool);
        return false;
    }
    s.out = argv[1];
    s.language = argc > 2 ? argv[2] : Language::LANG_ENGLISH;
    if (argc > 3 && std::sscanf(argv[3], "%dx%d", &s.options.width, &s.options.height) != 2) {
        std::fprintf(stderr, "%s: not a size: %s\n", tool, argv[3]);
        return false;
    }
    s.scratch = std::filesystem::temp_directory_path() / (std::string(tool) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(s.scratch + "/data");
    Storage::SetPersistentDataPath(s.scratch + "/data");
    Storage::SetConfigPath(s.scratch);
    PlayerPrefs::Reload();
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, s.language);
    Resources::SetFolders(GameSetup::ResourceFolder(), GameSetup::AssetFolder());
    std::string error;
    s.backend = SdlBackend::Create(s.options, error);
    if (!s.backend) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return false;
    }
    s.backend->Audio().SetMasterMute(true);
    return true;
}

}  // namespace arc::test
