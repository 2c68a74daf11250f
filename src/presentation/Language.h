#pragma once
// The phrase table: every text the player reads, by phrase key, in the chosen language.
//
//   Language::Instance().GetPhrase("CONDITION_TURNS", std::to_string(turns));
//   Language::Instance().GetPhrase("VERSION_TEXT", Device::Version());
//
// English is always loaded and answers every key the current language lacks. The player's
// choice is the stored preference PREF_LANGUAGE; LoadLanguage makes it current.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "presentation/LanguageParser.h"

namespace arc {

// A text filled into a phrase's "[0]" or "[1]" marker, or null. Converts from a string, a C
// string (a null pointer is null) or nullptr, so calls read GetPhrase(id, "3"),
// GetPhrase(id, count) and GetPhrase(id, nullptr, "x").
class PhraseParameter {
public:
    PhraseParameter() = default;
    PhraseParameter(std::nullptr_t) {}
    PhraseParameter(const char* text) {
        if (text) value = text;
    }
    PhraseParameter(std::string text) : value(std::move(text)) {}
    PhraseParameter(std::string_view text) : value(std::string(text)) {}

    // Null and empty parameters both leave their marker in the text.
    bool IsNullOrEmpty() const { return !value || value->empty(); }
    const std::string& Text() const { return *value; }

private:
    std::optional<std::string> value;
};

class Language {
public:
    static constexpr const char* PREF_LANGUAGE = "languagePreference";
    static constexpr const char* LANG_ENGLISH = "language-english";
    static constexpr const char* LANG_SWEDISH = "language-swedish";

    // The one phrase table, made on first use with English loaded (from the resource folder set
    // at that time). Until LoadLanguage runs every lookup answers in English.
    static Language& Instance();
    // Forgets the instance; the next Instance() makes a fresh one (tests).
    static void Reset();
    // For a process that shows no text (`arcrally replay`): the phrase table is made empty and
    // stays so, LoadLanguage reads no phrase file, and every lookup answers "???".
    static void UseNoPhrases();

    // Reads "language-english" into the English table.
    void LoadDefaultLanguage();
    // Makes the stored preference (English when unset) the current language. English shares the
    // English table; any other language is read into a table of its own, so the English one is
    // never overwritten. A preference naming no phrase file is logged as an error and leaves
    // the current language empty: the texts answer in English.
    void LoadLanguage();

    // The text of the key in the current language, else in English, else "???". Then a parameter
    // that is neither null nor empty replaces every "[0]" (param1), and after that every "[1]"
    // (param2) in the whole text, so a "[1]" brought in by param1 is replaced too. Keys compare
    // exactly.
    std::string GetPhrase(std::string_view phraseId, const PhraseParameter& param1 = {},
                          const PhraseParameter& param2 = {}) const;

    // The image of the chosen language's flag: "flags/se" for Swedish, else "flags/gb".
    std::string GetFlagImageUrl() const;

private:
    explicit Language(bool readsPhrases);

    bool readsPhrases = true;

    std::shared_ptr<PhraseDictionary> phrases;         // the current language
    std::shared_ptr<PhraseDictionary> defaultPhrases;  // English; the same table while English is current
};

}  // namespace arc
