#include <gtest/gtest.h>

#include "../platform/TestWorld.h"
#include "PhraseTestFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AutoTranslator.h"
#include "presentation/LanguageClicker.h"

namespace arc {
namespace {

class LanguagePickerTest : public test::PhraseTestFixture {
protected:
    void SetUp() override {
        PhraseTestFixture::SetUp();
        t.world().CreateScene("Title");
    }
    Text* Label(const char* phraseId, const char* param1 = "") {
        GameObject* o = t.world().CreateObject(phraseId, nullptr, true);
        Text* text = o->AddComponent<Text>();
        auto* translator = o->AddComponent<AutoTranslator>();
        translator->phraseId = phraseId;
        translator->param1 = param1;
        return text;
    }
    LanguageClicker* Clicker(const char* languageId) {
        GameObject* o = t.world().CreateObject(languageId, nullptr, true);
        o->AddComponent<Image>();
        auto* clicker = o->AddComponent<LanguageClicker>();
        clicker->languageId = languageId;
        return clicker;
    }
    static bool FrameShown(const LanguageClicker* clicker) { return clicker->GetComponent<Image>()->color.a > 0.0f; }

    test::TestEngine t;
};

TEST_F(LanguagePickerTest, ALabelShowsItsPhraseFromItsFirstFrameAndHiddenLabelsFollowALanguageChange) {
    Text* shown = Label("ONE_MARKER", "3");
    Text* unfilled = Label("ONE_MARKER");
    Text* hidden = Label("GREETING");
    // Hidden before its first frame, so the Swedish text expected below has to reach an object
    // that is inactive at the time of the update.
    hidden->gameObject().SetActive(false);
    t.Frame();
    EXPECT_EQ(shown->text, "Use at most 3 turns. ");
    EXPECT_EQ(unfilled->text, "Use at most [0] turns. ");

    Choose(Language::LANG_SWEDISH);
    AutoTranslator::ForceUpdateAll();
    EXPECT_EQ(shown->text, "Använd högst 3 svängar. ");
    EXPECT_EQ(hidden->text, "Hej");
}

TEST_F(LanguagePickerTest, ATapMarksTheEntryAloneStoresTheChoiceAndRetranslatesTheLabels) {
    LanguageClicker* english = Clicker(Language::LANG_ENGLISH);
    LanguageClicker* swedish = Clicker(Language::LANG_SWEDISH);
    Text* label = Label("GREETING");
    t.Frame();
    EXPECT_TRUE(FrameShown(english)) << "an unset preference is English";
    EXPECT_FALSE(FrameShown(swedish));
    EXPECT_EQ(label->text, "Hello");

    // No frame runs between the tap and the checks, so marks and labels must change within the
    // call itself.
    swedish->OnPointerClick(PointerEventData{});
    EXPECT_FALSE(FrameShown(english));
    EXPECT_TRUE(FrameShown(swedish));
    EXPECT_EQ(label->text, "Hej");
    // Reading the preferences again shows that the choice reached storage and not only memory.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString(Language::PREF_LANGUAGE), Language::LANG_SWEDISH) << "the choice is written";
}

}  // namespace
}  // namespace arc
