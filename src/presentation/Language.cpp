#include "presentation/Language.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"

namespace arc {

namespace {
constexpr const char* MISSING_PHRASE = "???";

std::unique_ptr<Language>& Slot() {
    static std::unique_ptr<Language> instance;
    return instance;
}

// Replaces every marker left to right; inserted text is not searched again.
void ReplaceAll(std::string& text, std::string_view marker, const std::string& replacement) {
    // The search resumes behind the inserted text, or a replacement containing the marker would
    // loop forever. With "3" for "[0]" in "Use at most [0] turns. ", the marker is found at 12 and
    // the search goes on from 13.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + replacement.size()))
        text.replace(at, marker.size(), replacement);
}
}  // namespace

Language::Language(bool readsPhrases)
    : readsPhrases(readsPhrases),
      phrases(std::make_shared<PhraseDictionary>()),
      defaultPhrases(std::make_shared<PhraseDictionary>()) {
    if (readsPhrases) LoadDefaultLanguage();
}

Language& Language::Instance() {
    std::unique_ptr<Language>& slot = Slot();
    // Not make_unique: the constructor is private.
    if (!slot) slot.reset(new Language(true));
    return *slot;
}

// References taken from Instance earlier dangle after this.
void Language::Reset() { Slot().reset(); }

void Language::UseNoPhrases() { Slot().reset(new Language(false)); }

void Language::LoadDefaultLanguage() { LanguageParser::ParseLanguageXml(LANG_ENGLISH, *defaultPhrases); }

void Language::LoadLanguage() {
    if (!readsPhrases) return;
    const std::string language = PlayerPrefs::GetString(PREF_LANGUAGE, LANG_ENGLISH);
    if (language == LANG_ENGLISH) {
        phrases = defaultPhrases;
        return;
    }
    if (phrases == defaultPhrases) phrases = std::make_shared<PhraseDictionary>();
    try {
        LanguageParser::ParseLanguageXml(language, *phrases);
    } catch (const ResourceError& e) {
        // A damaged preference must not stop the game at its title screen.
        Debug::LogError("no phrases for the language '" + language + "': " + e.what());
    }
}

std::string Language::GetPhrase(std::string_view phraseId, const PhraseParameter& param1,
                                const PhraseParameter& param2) const {
    std::string text = MISSING_PHRASE;
    if (auto it = phrases->find(phraseId); it != phrases->end()) {
        text = it->second;
    } else if (auto fallback = defaultPhrases->find(phraseId); fallback != defaultPhrases->end()) {
        text = fallback->second;
    }
    // The order matters: a "[1]" inside param1's text is still open to the second replacement.
    if (!param1.IsNullOrEmpty()) ReplaceAll(text, "[0]", param1.Text());
    if (!param2.IsNullOrEmpty()) ReplaceAll(text, "[1]", param2.Text());
    return text;
}

std::string Language::GetFlagImageUrl() const {
    // Reads the preference, not the loaded table, so the flag can change before LoadLanguage has
    // run.
    return PlayerPrefs::GetString(PREF_LANGUAGE, LANG_ENGLISH) == LANG_SWEDISH ? "flags/se" : "flags/gb";
}

}  // namespace arc
