/*
 * Reads small XML documents node by node and checks the decoded text, the attributes, and the
 * errors with file and line. Read moves to the next node and returns false at the end; attributes
 * and the line belong to the node it stands on.
 */
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace arc
