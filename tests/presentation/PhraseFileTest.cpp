// The shipped phrase files against the keys the game uses: GetPhrase("KEY" in the sources,
// phraseId="KEY" in the scene files and the key list resources/phrase-keys.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/Resources.h"
#include "presentation/Language.h"

namespace arc {
namespace {

namespace fs = std::filesystem;

const std::string SOURCE_DIR = ARC_SOURCE_DIR;

// Read in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// text, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every quoted string right after `needle` (and an optional '=' for attributes), by where it is.
void CollectQuotedAfter(const fs::path& file, const std::string& needle, std::map<std::string, std::string>& out) {
    const std::string text = ReadFile(file);
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        // The needle must begin a name: "phraseId" inside "myphraseId" is not a match. The test
        // for at > 0 keeps the index valid at the start of the text.
        if (at > 0 && IsNamePart(text[at - 1])) continue;
        // Skips spaces, line breaks and '=' so that phraseId="KEY", phraseId = 'KEY' and a call
        // broken over two lines all lead to the opening quote.
        size_t i = at + needle.size();
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '=')) ++i;
        // A call whose argument is a variable has no literal key to collect and is passed over.
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
        // The closing quote must be of the same kind as the opening one, so an apostrophe inside
        // double quotes does not end the key.
        const size_t end = text.find(text[i], i + 1);
        if (end == std::string::npos) continue;
        const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
        // emplace keeps the first place found for a key, so a key used many times is reported with
        // one place.
        out.emplace(text.substr(i + 1, end - i - 1), file.string() + ":" + std::to_string(line));
    }
}

void CollectFromTree(const fs::path& root, const std::set<std::string>& extensions, const std::string& needle,
                     std::map<std::string, std::string>& out) {
    // The iterator would throw on a missing folder. Here such a folder adds nothing, and the
    // caller has to notice if the result is empty.
    if (!fs::exists(root)) return;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
            CollectQuotedAfter(entry.path(), needle, out);
}

// Which of the markers "[0]" and "[1]" a text holds.
std::string Markers(const std::string& text) {
    // Order and repetition do not count, since a translation may move its markers: "[1] of [0],
    // [0]" gives "[0][1]".
    std::string markers;
    if (text.find("[0]") != std::string::npos) markers += "[0]";
    if (text.find("[1]") != std::string::npos) markers += "[1]";
    return markers.empty() ? "none" : markers;
}

// Reads both shipped files once for the whole suite. The tests share the result and only read it,
// so their order does not matter.
class PhraseFileTest : public ::testing::Test {
protected:
    struct PhraseFile {
        const char* name;
        PhraseDictionary phrases;
        std::string error;
    };

    static void SetUpTestSuite() {
        Resources::SetFolders(SOURCE_DIR + "/resources", "");
        for (PhraseFile& file : files) {
            // The message is stored and not thrown on, so the second file is still read when the
            // first fails, and the reading test can name the faulty file.
            try {
                LanguageParser::ParseLanguageXml(file.name, file.phrases);
            } catch (const std::exception& e) {
                file.error = e.what();
            }
        }
    }

    static void ExpectInBothFiles(const std::map<std::string, std::string>& keys) {
        for (const PhraseFile& file : files)
            for (const auto& [key, where] : keys)
                EXPECT_TRUE(file.phrases.count(key)) << key << " (" << where << ") is missing from " << file.name;
    }

    // The order matters: the marker test takes index 0 as English and index 1 as Swedish.
    static inline PhraseFile files[] = {{Language::LANG_ENGLISH, {}, {}}, {Language::LANG_SWEDISH, {}, {}}};
};

TEST_F(PhraseFileTest, BothFilesReadWithoutDataErrors) {
    for (const PhraseFile& file : files) {
        EXPECT_EQ(file.error, "") << file.name;
        // Guards the marker comparison too, whose loop would pass without checking anything on an
        // empty English table.
        EXPECT_FALSE(file.phrases.empty()) << file.name;
    }
}

TEST_F(PhraseFileTest, EveryKeyTheCodeOrASceneFileAsksForIsInBothFiles) {
    std::map<std::string, std::string> used;
    CollectFromTree(SOURCE_DIR + "/src", {".h", ".cpp"}, "GetPhrase(", used);
    // Checked before the scene keys are added, because those could hide that the search of the
    // sources found nothing.
    ASSERT_FALSE(used.empty()) << "no GetPhrase(\"...\") found under " << SOURCE_DIR << "/src";
    CollectFromTree(SOURCE_DIR + "/resources/scenes", {".xml"}, "phraseId", used);
    ExpectInBothFiles(used);
}

TEST_F(PhraseFileTest, EveryListedKeyIsInBothFiles) {
    std::ifstream list(SOURCE_DIR + "/resources/phrase-keys.txt");
    ASSERT_TRUE(list) << "no resources/phrase-keys.txt";
    std::map<std::string, std::string> listed;
    int lineNumber = 0;
    for (std::string line; std::getline(list, line);) {
        ++lineNumber;
        // The key ends at the first tab, so "KEY\tnote" gives "KEY". Without a tab, find returns
        // npos and substr takes the whole line.
        const std::string key = line.substr(0, line.find('\t'));
        // Empty keys and lines starting with '#' are skipped, but they were counted above, so the
        // reported line number matches the file.
        if (!key.empty() && key[0] != '#') listed.emplace(key, "phrase-keys.txt:" + std::to_string(lineNumber));
    }
    EXPECT_FALSE(listed.empty());
    ExpectInBothFiles(listed);
}

TEST_F(PhraseFileTest, BothFilesGiveAKeyTheSameMarkers) {
    const PhraseDictionary& english = files[0].phrases;
    const PhraseDictionary& swedish = files[1].phrases;
    for (const auto& [key, text] : english) {
        auto other = swedish.find(key);
        // Only keys present in both files can be compared. A used or listed key that is missing is
        // reported by the two tests above.
        if (other == swedish.end()) continue;
        EXPECT_EQ(Markers(text), Markers(other->second)) << key << ": \"" << text << "\" / \"" << other->second << "\"";
    }
}

}  // namespace
}  // namespace arc
