#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/AudioHandler.h"
#include "presentation/AutoTranslator.h"
#include "shell/ShellComponents.h"

namespace arc {
namespace {

class UiGalleryTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        RegisterShellComponents();
        world().Library().AddDocument("MainMenu", "<scene name=\"MainMenu\"/>");  // a stand-in
    }
    void Press(const char* buttonName) {
        GameObject* button = world().Find(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        button->GetComponent<Button>()->Press();
        Frame();
    }
    // Labels whose phrase is missing read "???".
    std::vector<std::string> UntranslatedLabels() {
        std::vector<AutoTranslator*> translators;
        for (size_t s = 0; s < world().SceneCount(); ++s)
            for (size_t r = 0; r < world().SceneAt(s).RootCount(); ++r)
                world().SceneAt(s).Root(r)->GetComponentsInChildren<AutoTranslator>(translators, true);
        std::vector<std::string> missing;
        for (AutoTranslator* t : translators)
            if (t->GetComponent<Text>()->text.find("???") != std::string::npos) missing.push_back(t->phraseId);
        return missing;
    }
};

TEST_F(UiGalleryTest, TheLayoutTestScreenRunsItsButtonsAndPopupsInBothLanguagesWithoutErrors) {
    for (const char* language : {Language::LANG_ENGLISH, Language::LANG_SWEDISH}) {
        PlayerPrefs::SetString(Language::PREF_LANGUAGE, language);
        Language::Instance().LoadLanguage();
        world().LoadSceneNow("UiLayoutTest", false);
        Frame();
        for (const char* button : {"ToggleButton", "MusicButton", "BeepButton", "PulseButton", "StoreButton"}) Press(button);
        Press("MessageButton");
        Press("RewardButton");
        EXPECT_EQ(world().Find("Canvas")->ChildCount(), world().Find("Canvas")->Source()->children.size() + 2)
            << "both popups under the canvas";
        EXPECT_EQ(UntranslatedLabels(), std::vector<std::string>{}) << language;
        Press("OkButton");
        EXPECT_EQ(backend.openedUrls.size(), 1u) << "the store link";
        backend.openedUrls.clear();
        EXPECT_NE(AudioHandler::Instance(), nullptr);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(UiGalleryTest, TheBackButtonLeadsToTheMainMenuThroughTheSceneSwitcherWithTheMenuMusic) {
    world().LoadSceneNow("UiLayoutTest", false);
    Frame();
    ASSERT_NE(AudioHandler::Instance(), nullptr);
    AudioHandler::Instance()->PlayMusic(AudioHandler::MusicClip::ResultMusic, nullptr, 0.0f, 0);  // another tune first
    Press("BackButton");
    Frame();
    ASSERT_GT(world().SceneCount(), 1u);
    EXPECT_EQ(world().SceneAt(world().SceneCount() - 1).Name(), "MainMenu");
    EXPECT_EQ(AudioHandler::Instance()->lastPlayedMusicClip, AudioHandler::MusicClip::MenuMusic) << "the switcher starts the menu music";
}

}  // namespace
}  // namespace arc
