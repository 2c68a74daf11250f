#pragma once
// Presentation tests on a headless engine with the game's own data: the text resources and
// scenes of resources/, the images and sounds the build made (ARC_TEST_DATA_DIR), every
// component type registered, a sound device that writes down what it is asked, preferences in a
// fresh folder, and the error lines of the log kept for the test to read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/RecordingAudioDevice.h"
#include "platform/ui/UiRegistry.h"
#include "presentation/Language.h"
#include "presentation/PresentationComponents.h"

namespace arc::test {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetFolders(std::string(ARC_SOURCE_DIR) + "/resources", ARC_TEST_DATA_DIR);
        Resources::Clear();
        Storage::MakeFolders(configFolder);
        Storage::SetConfigPath(configFolder);
        PlayerPrefs::Reload();
        Language::Reset();
        Debug::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        RegisterEngineComponents();
        RegisterUiComponents();
        RegisterPresentationComponents();
        Time::Reset();
        backend.SetAudioDevice(&audio);
        engine = std::make_unique<Engine>(backend);
        world().CreateScene("Test");
    }
    void TearDown() override {
        engine.reset();
        Resources::Clear();
        Language::Reset();
        Debug::SetSink({});
        std::filesystem::remove_all(configFolder);
        PlayerPrefs::Reload();
    }

    World& world() { return engine->GetWorld(); }
    void Frame(float dt = 1.0f / 60.0f) { engine->RunOneFrame(dt); }
    // Frames of a tenth of a second.
    void Seconds(double seconds) {
        for (int i = static_cast<int>(seconds * 10.0 + 0.5); i > 0; --i) Frame(0.1f);
    }
    GameObject* UiObject(const std::string& name, GameObject* parent = nullptr) {
        return world().CreateObject(name, parent, true);
    }

    const std::string configFolder =
        ::testing::TempDir() + "arc-presentation-game-" + std::to_string(static_cast<long>(::getpid()));
    RecordingAudioDevice audio;  // declared before the engine: outlives it and its channels
    HeadlessBackend backend;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> errors;
};

}  // namespace arc::test
