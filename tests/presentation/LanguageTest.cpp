#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhraseTestFixture.h"
#include "platform/XmlReader.h"

namespace arc {
namespace {

using LanguageTest = test::PhraseTestFixture;

struct PhraseCase {
    const char* phraseId;
    const char* param1;  // nullptr: a null parameter
    const char* param2;
    const char* expected;
};

// The order of the two replacements shows in the result. For "<[1]>" and "b" the first step gives
// "<[1]> of [1], again <[1]> of [1]" and the second turns each [1] into b, the inserted ones too.
TEST_F(LanguageTest, GetPhraseFillsMarkersOnlyForParametersThatAreNeitherNullNorEmpty) {
    const PhraseCase cases[] = {
        {"ONE_MARKER", "3", nullptr, "Use at most 3 turns. "},
        {"ONE_MARKER", nullptr, nullptr, "Use at most [0] turns. "},
        {"TWO_MARKERS", "a", "b", "a of b, again a of b"},
        {"TWO_MARKERS", "", "x", "[0] of x, again [0] of x"},
        {"TWO_MARKERS", nullptr, "x", "[0] of x, again [0] of x"},
        {"TWO_MARKERS", "a", "", "a of [1], again a of [1]"},
        // The second replacement runs over the whole text, the first parameter's text included.
        {"TWO_MARKERS", "<[1]>", "b", "<b> of b, again <b> of b"},
        // Inserted text is not searched again by its own replacement.
        {"TWO_MARKERS", "[0]", "b", "[0] of b, again [0] of b"},
        {"NO_SUCH_KEY", "a", "b", "???"},
    };
    const Language& language = Language::Instance();
    for (const PhraseCase& c : cases)
        EXPECT_EQ(language.GetPhrase(c.phraseId, c.param1, c.param2), c.expected)
            << c.phraseId << " (" << (c.param1 ? c.param1 : "null") << ", " << (c.param2 ? c.param2 : "null") << ")";
    // Parameters may also be std::string, alone or beside a null pointer for the one left out.
    EXPECT_EQ(language.GetPhrase("ONE_MARKER", std::to_string(12)), "Use at most 12 turns. ");
    EXPECT_EQ(language.GetPhrase("TWO_MARKERS", nullptr, std::string("x")), "[0] of x, again [0] of x");
    // Runs after the filled lookups: had one of them written into the stored phrase, the markers
    // would be gone here.
    EXPECT_EQ(language.GetPhrase("TWO_MARKERS"), "[0] of [1], again [0] of [1]") << "the table is unchanged";
}

TEST_F(LanguageTest, GetPhraseAnswersInTheCurrentLanguageThenEnglishThenQuestionMarks) {
    Choose(Language::LANG_SWEDISH);
    const Language& language = Language::Instance();
    EXPECT_EQ(language.GetPhrase("GREETING"), "Hej");
    // The Swedish table lacks this key, so the answer comes from the English one.
    EXPECT_EQ(language.GetPhrase("ENGLISH_ONLY"), "Only in English");
    EXPECT_EQ(language.GetPhrase("ONE_MARKER", "3"), "Använd högst 3 svängar. ");
    EXPECT_EQ(language.GetPhrase("NO_SUCH_KEY"), "???");
    EXPECT_EQ(language.GetPhrase("greeting"), "???") << "keys are case-sensitive";
}

TEST_F(LanguageTest, WithoutAStoredChoiceTheGameSpeaksEnglishUnderTheBritishFlag) {
    Language::Instance().LoadLanguage();
    EXPECT_EQ(Language::Instance().GetPhrase("GREETING"), "Hello");
    EXPECT_EQ(Language::Instance().GetFlagImageUrl(), "flags/gb");
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, Language::LANG_SWEDISH);
    // The flag follows the stored preference at once, with no LoadLanguage between the two lines,
    // while phrases wait for that call.
    EXPECT_EQ(Language::Instance().GetFlagImageUrl(), "flags/se");
}

// SetUp has reset the instance, so the stored Swedish choice has no effect on phrases before
// LoadLanguage.
TEST_F(LanguageTest, ANewInstanceAnswersInEnglishUntilLoadLanguageRuns) {
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, Language::LANG_SWEDISH);
    EXPECT_EQ(Language::Instance().GetPhrase("GREETING"), "Hello");
    Language::Instance().LoadLanguage();
    EXPECT_EQ(Language::Instance().GetPhrase("GREETING"), "Hej");
}

TEST_F(LanguageTest, SwitchingBetweenSwedishAndEnglishKeepsTheEnglishTableWhole) {
    // This reference is kept across the Choose calls, so a reload has to change the same instance
    // in place.
    const Language& language = Language::Instance();
    const char* order[] = {Language::LANG_ENGLISH, Language::LANG_SWEDISH, Language::LANG_ENGLISH,
                           Language::LANG_SWEDISH, Language::LANG_ENGLISH};
    for (const char* choice : order) {
        Choose(choice);
        const bool swedish = std::string(choice) == Language::LANG_SWEDISH;
        EXPECT_EQ(language.GetPhrase("GREETING"), swedish ? "Hej" : "Hello") << "after choosing " << choice;
        EXPECT_EQ(language.GetPhrase("ENGLISH_ONLY"), "Only in English") << "after choosing " << choice;
    }
}

TEST_F(LanguageTest, AStoredLanguageWithoutPhrasesIsLoggedAndAnswersInEnglish) {
    std::vector<std::string> errors;
    Debug::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // Swedish comes first so that a table left over from it would show up as "Hej" after the
    // failed load.
    Choose(Language::LANG_SWEDISH);
    Choose("language-klingon");
    EXPECT_EQ(Language::Instance().GetPhrase("GREETING"), "Hello");
    // Exactly one error: the Swedish load logs none and the unknown language logs one. ASSERT
    // stops the test here, before errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("language-klingon"), std::string::npos) << errors[0];
}

// A replay process: no phrase file is read, whatever the stored choice; a reset gives the texts back.
TEST_F(LanguageTest, WithNoPhrasesEveryLookupAnswersQuestionMarksUntilAReset) {
    Language::UseNoPhrases();
    Choose(Language::LANG_SWEDISH);
    EXPECT_EQ(Language::Instance().GetPhrase("GREETING"), "???");
    EXPECT_EQ(Language::Instance().GetPhrase("ONE_MARKER", "3"), "???");
    Language::Reset();
    EXPECT_EQ(Language::Instance().GetPhrase("GREETING"), "Hello");
    Language::Instance().LoadLanguage();
    EXPECT_EQ(Language::Instance().GetPhrase("GREETING"), "Hej");
}

// The root's name and the nesting depth do not matter, other elements are passed over, and spaces
// and line breaks inside a phrase are kept. The reference &#229; is code point U+00E5, which is
// the two bytes C3 A5 in UTF-8.
TEST(LanguageParserTest, ReadsEveryPhraseElementWithItsTextKeptExactly) {
    const char* document = R"(<?xml version="1.0" encoding="UTF-8"?>
<anything>
  <phrase id="TRAILING">Use at most [0] turns. </phrase>
  <group><phrase id="NESTED">Fish &amp; chips &lt;3 &#229;</phrase></group>
  <note id="IGNORED">not a phrase</note>
  <phrase id="EMPTY"/>
  <phrase id="LINES">one
two</phrase>
</anything>)";
    // The old entry must be gone afterwards: parsing replaces the dictionary's content and does
    // not add to it.
    PhraseDictionary phrases{{"STALE", "from before"}};
    LanguageParser::ParsePhrases(document, "test", phrases);
    EXPECT_EQ(phrases, (PhraseDictionary{{"TRAILING", "Use at most [0] turns. "},
                                         {"NESTED", "Fish & chips <3 \xC3\xA5"},
                                         {"EMPTY", ""},
                                         {"LINES", "one\ntwo"}}));
}

// In both documents the faulty phrase stands on the third line, after the root and one good
// phrase, hence the 3 in the expected message.
TEST(LanguageParserTest, APhraseWithoutAnIdOrWithARepeatedIdIsADataErrorNamingItsLine) {
    const char* documents[] = {
        "<p>\n<phrase id=\"A\">a</phrase>\n<phrase>b</phrase>\n</p>",
        "<p>\n<phrase id=\"A\">a</phrase>\n<phrase id=\"A\">b</phrase>\n</p>",
    };
    for (const char* document : documents) {
        PhraseDictionary phrases;
        try {
            LanguageParser::ParsePhrases(document, "bad", phrases);
            ADD_FAILURE() << "no error for " << document;
        } catch (const XmlError& e) {
            // rfind with position 0 looks for a match only at the start, so this is a prefix test
            // for the document's name and line.
            EXPECT_EQ(std::string(e.what()).rfind("bad:3: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace arc
