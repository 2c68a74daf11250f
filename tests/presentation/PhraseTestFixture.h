#pragma once
// Language tests read the phrase files of tests/presentation/phrases: GREETING in both languages,
// ENGLISH_ONLY only in English, ONE_MARKER "Use at most [0] turns. " and TWO_MARKERS
// "[0] of [1], again [0] of [1]". Preferences live in a fresh folder of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "presentation/Language.h"

namespace arc::test {

class PhraseTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetFolders(ARC_TEST_PHRASES_DIR, "");
        Storage::MakeFolders(configFolder);
        Storage::SetConfigPath(configFolder);
        PlayerPrefs::Reload();
        Language::Reset();
    }
    void TearDown() override {
        Language::Reset();
        Debug::SetSink({});
        std::filesystem::remove_all(configFolder);
        PlayerPrefs::Reload();
    }
    static void Choose(const char* language) {
        PlayerPrefs::SetString(Language::PREF_LANGUAGE, language);
        Language::Instance().LoadLanguage();
    }

    const std::string configFolder =
        ::testing::TempDir() + "arc-presentation-prefs-" + std::to_string(static_cast<long>(::getpid()));
};

}  // namespace arc::test
