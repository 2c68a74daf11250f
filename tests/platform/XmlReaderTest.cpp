#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/XmlReader.h"

namespace arc {
namespace {

TEST(XmlReaderTest, ReadsElementsAttributesAndDecodedText) {
    XmlReader r("<root>\n  <phrase id=\"A\">Tom &amp; Jerry</phrase>\n  <phrase id=\"B\"/>\n</root>", "doc.xml");
    std::vector<std::string> seen;
    while (r.Read()) {
        if (r.Kind() != XmlReader::NodeKind::Element || r.Name() != "phrase") continue;
        const std::string id = r.Attribute("id").value_or("?");
        // Taken in a statement of its own, before the text is read: the operands of + have no
        // fixed order, and reading the text moves the reader on.
        const int line = r.Line();
        seen.push_back(id + "@" + std::to_string(line) + "=" + r.ReadElementText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A@2=Tom & Jerry", "B@3="}));
}

TEST(XmlReaderTest, AMissingAttributeIsAbsentNotEmpty) {
    XmlReader r("<a x=\"\"/>", "doc.xml");
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.Attribute("x"), std::optional<std::string>(""));
    EXPECT_EQ(r.Attribute("y"), std::nullopt);
}

TEST(XmlReaderTest, AMalformedDocumentFailsWithFileAndLine) {
    XmlReader r("<a>\n<b>\n</a>", "broken.xml");
    try {
        while (r.Read()) {
        }
        FAIL();
    } catch (const XmlError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("broken.xml:3:", 0), 0u) << e.what();
    }
}

TEST(XmlReaderTest, ExternalEntitiesAreNeverFetched) {
    XmlReader r("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", "evil.xml");
    std::string text;
    // An error and a text without the file's contents both pass.
    try {
        while (r.Read())
            if (r.Kind() == XmlReader::NodeKind::Element) text = r.ReadElementText();
    } catch (const XmlError&) {
    }
    EXPECT_EQ(text.find("root:"), std::string::npos);
}

// Everything a reader answers over a whole document; with `elementText`, the text of every
// element below the root is read at once instead of node by node.
std::string Trace(const std::string& text, bool elementText, bool* fromPack = nullptr) {
    XmlReader r(text, "doc.xml");
    if (fromPack) *fromPack = r.FromPack();
    std::ostringstream out;
    while (r.Read()) {
        out << static_cast<int>(r.Kind()) << " " << r.Name() << " (" << r.NameView() << ") d" << r.Depth() << " e"
            << r.IsEmptyElement() << " l" << r.Line() << " [" << r.Value() << "]";
        if (r.Kind() == XmlReader::NodeKind::Element) {
            out << " id=" << r.Attribute("id").value_or("(none)");
            for (int i = 0; i < r.AttributeCount(); ++i) {
                const auto [name, value] = r.AttributeViewAt(i);
                out << " " << r.AttributeAt(i).first << "=" << r.AttributeAt(i).second << " (" << name << "=" << value << ")";
            }
            if (elementText && r.Depth() == 1) out << " text[" << r.ReadElementText() << "]";
        }
        out << "\n";
    }
    return out.str();
}

class PreparedXmlTest : public ::testing::Test {
protected:
    void TearDown() override {
        XmlReader::UsePack("");
        std::filesystem::remove(path);
    }
    void Prepare(const std::vector<std::string>& documents) {
        std::ofstream(path, std::ios::binary) << XmlReader::WritePack(documents);
        XmlReader::UsePack(path);
    }
    std::string path = std::filesystem::temp_directory_path() / ("arc-xml-pack-" + std::to_string(::getpid()));
};

TEST_F(PreparedXmlTest, APreparedDocumentAnswersAsTheParserDoes) {
    const std::string document =
        "<?xml version=\"1.0\"?>\n<!-- a catalogue -->\n<root a=\"1\">\n"
        "  <phrase id=\"A\" note=\"x &amp; y\">Tom &amp; <b>Jerry</b> <![CDATA[<raw>]]></phrase>\n"
        "  <phrase id=\"B\"/>\n  <phrase id=\"C\"></phrase>\n  <?tool run?>\n  <empty>\n\n  </empty>\n</root>\n";
    const std::string byNodes = Trace(document, false), byElements = Trace(document, true);
    Prepare({document});
    bool fromPack = false;
    EXPECT_EQ(Trace(document, false, &fromPack), byNodes);
    EXPECT_TRUE(fromPack);
    EXPECT_EQ(Trace(document, true), byElements);
    // Any other text, even one character apart, is parsed.
    std::string changed = document;
    changed[changed.find("Tom")] = 'J';
    Trace(changed, false, &fromPack);
    EXPECT_FALSE(fromPack);
}

TEST_F(PreparedXmlTest, MalformedDocumentsAndDocumentTypesAreAlwaysParsed) {
    const std::string broken = "<a>\n<b>\n</a>";
    const std::string typed = "<!DOCTYPE a [<!ENTITY e \"text\">]><a>&e;</a>";
    Prepare({broken, typed});
    try {
        Trace(broken, false);
        FAIL();
    } catch (const XmlError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("doc.xml:3:", 0), 0u) << e.what();
    }
    bool fromPack = true;
    Trace(typed, false, &fromPack);
    EXPECT_FALSE(fromPack);
}

TEST_F(PreparedXmlTest, ADamagedPackIsNotUsed) {
    const std::string document = "<a x=\"1\"><b/></a>";
    const std::string expected = Trace(document, false);
    const std::string pack = XmlReader::WritePack({document});
    for (const size_t keep : {size_t{0}, size_t{6}, pack.size() - 5}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << pack.substr(0, keep);
        XmlReader::UsePack(path);
        bool fromPack = true;
        EXPECT_EQ(Trace(document, false, &fromPack), expected);
        EXPECT_FALSE(fromPack) << keep;
    }
}

#if defined(ARC_SOURCE_DIR) && defined(ARC_DATA_DIR)
// The build's pack holds every XML resource of the game, answering as the parser does.
TEST_F(PreparedXmlTest, TheBuildPreparesEveryResourceDocument) {
    XmlReader::UsePack(ARC_DATA_DIR "/xml.pack");
    int documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ARC_SOURCE_DIR "/resources")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bool fromPack = false;
        const std::string prepared = Trace(text.str(), true, &fromPack);
        EXPECT_TRUE(fromPack) << entry.path();
        XmlReader::UsePack("");
        EXPECT_EQ(prepared, Trace(text.str(), true)) << entry.path();
        XmlReader::UsePack(ARC_DATA_DIR "/xml.pack");
        ++documents;
    }
    EXPECT_GT(documents, 100);
}
#endif

}  // namespace
}  // namespace arc
