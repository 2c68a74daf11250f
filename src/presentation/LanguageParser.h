#pragma once
// Reads a phrase file: every `phrase` element anywhere in the document is one entry, its `id`
// attribute the key and its text content (entities decoded, kept exactly, spaces included: the
// condition texts end with a space on purpose) the text. The root element's name is not checked;
// other elements are ignored.
//
//   <phrases>
//     <phrase id="CONDITION_TURNS">Use at most [0] turns. </phrase>
//   </phrases>
//
// A phrase without an `id` or with an `id` used before in the file is a data error: XmlError
// "file:line: ...", as for a malformed document.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace arc {

// Phrase key -> text; keys compare exactly (ordinal, case-sensitive).
using PhraseDictionary = std::map<std::string, std::string, std::less<>>;

class LanguageParser {
public:
    // Clears the dictionary, then fills it from the text resource named `languageXml`
    // ("language-english"). Throws ResourceError when there is no such resource (the dictionary
    // is then empty) and XmlError on bad data.
    static void ParseLanguageXml(const std::string& languageXml, PhraseDictionary& phraseDictionary);
    // The same over a document held in memory; `documentName` names it in errors.
    static void ParsePhrases(std::string_view xmlText, const std::string& documentName,
                             PhraseDictionary& phraseDictionary);
};

}  // namespace arc
