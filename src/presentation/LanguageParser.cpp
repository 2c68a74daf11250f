/*
 * Turns a phrase document into a key-to-text map in one forward pass over its nodes.
 * ParseLanguageXml fetches the text by resource name and hands it to ParsePhrases, which does the
 * reading.
 */
#include "presentation/LanguageParser.h"

#include <optional>

#include "platform/Resources.h"
#include "platform/XmlReader.h"

namespace arc {

namespace {
constexpr const char* PHRASE_ELEMENT = "phrase";
constexpr const char* ID_ATTRIBUTE = "id";
}  // namespace

void LanguageParser::ParseLanguageXml(const std::string& languageXml, PhraseDictionary& phraseDictionary) {
    // Cleared before the read, so a missing resource leaves an empty table and not the previous
    // language's phrases.
    phraseDictionary.clear();
    ParsePhrases(Resources::ReadText(languageXml), languageXml, phraseDictionary);
}

void LanguageParser::ParsePhrases(std::string_view xmlText, const std::string& documentName,
                                  PhraseDictionary& phraseDictionary) {
    phraseDictionary.clear();
    XmlReader reader(xmlText, documentName);
    while (reader.Read()) {
        if (reader.Kind() != XmlReader::NodeKind::Element || reader.Name() != PHRASE_ELEMENT) continue;
        std::optional<std::string> id = reader.Attribute(ID_ATTRIBUTE);
        if (!id) reader.Fail("a phrase needs an id attribute");
        // Checked by hand because emplace would silently keep the first text. Entries read before
        // a failure stay in the dictionary.
        if (phraseDictionary.count(*id)) reader.Fail("the phrase id '" + *id + "' is used twice");
        phraseDictionary.emplace(std::move(*id), reader.ReadElementText());
    }
}

}  // namespace arc
