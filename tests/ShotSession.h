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
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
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


// Steps the game and takes its pictures: OUT/<prefix><state><suffix>, each path printed as it
// is written. The screenshot programs add their own moves on top.
class ShotCamera {
public:
    ShotCamera(Engine& engine, std::string out, std::string suffix, std::string prefix, std::string tool,
               int framesAfterPress = 1)
        : engine(engine), out(std::move(out)), suffix(std::move(suffix)), prefix(std::move(prefix)),
          tool(std::move(tool)), framesAfterPress(framesAfterPress) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunOneFrame(Time::FIXED_DELTA_TIME);
    }
    void Shoot(const std::string& state) {
        const std::string path = out + "/" + prefix + state + suffix;
        engine.RequestScreenshot(path);
        Frames(1);
        std::printf("%s\n", path.c_str());
    }
    // Presses the button on the object of that name, as a click would.
    void Press(const char* objectName) {
        GameObject* object = engine.GetWorld().Find(objectName);
        if (Button* button = object ? object->GetComponent<Button>() : nullptr) button->Press();
        else std::fprintf(stderr, "%s: no button %s\n", tool.c_str(), objectName);
        Frames(framesAfterPress);
    }

protected:
    Engine& engine;
    std::string out;
    std::string suffix;
    std::string prefix;
    std::string tool;
    int framesAfterPress;
};

}  // namespace arc::test
