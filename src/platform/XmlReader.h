#pragma once
// A forward-only reader over an XML document held in memory (libxml2's text reader inside).
//
//   XmlReader r(text, "courses.xml");
//   while (r.Read())
//       if (r.Kind() == XmlReader::NodeKind::Element && r.Name() == "course") ...
//
// Read() moves to the next node and returns false at the end of the document; a malformed
// document throws XmlError naming the file and line.
//
// Prepared documents: WritePack keeps what this reader reads from each of some documents (every
// node as the calls below answer it) in one file; after UsePack(file) a reader given the very
// same text answers from there instead of parsing it again. The build writes such a file for
// the game's own resources (data/xml.pack, tools/xmlpack), which is what lets a tool process
// start in a few milliseconds; any other text is parsed as always.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace arc {

class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlReader {
public:
    enum class NodeKind { None, Element, EndElement, Text, Other };

    // `documentName` is used in error messages ("file:line: ...").
    XmlReader(std::string_view text, std::string documentName);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    bool Read();
    NodeKind Kind() const;
    std::string Name() const;
    // The same without a copy: valid until the next Read.
    std::string_view NameView() const;
    // Element nesting depth of the current node (the root element is 0).
    int Depth() const;
    bool IsEmptyElement() const;
    // The attribute of the current element, or nothing when it has none of that name.
    std::optional<std::string> Attribute(const char* name) const;
    // Attributes of the current element in document order.
    int AttributeCount() const;
    std::pair<std::string, std::string> AttributeAt(int index) const;
    // The same without copies: valid until the next call on this reader.
    std::pair<std::string_view, std::string_view> AttributeViewAt(int index) const;
    // On an element: its whole text content (entities decoded), leaving the reader on its end.
    std::string ReadElementText();
    // Text of a Text node.
    std::string Value() const;
    int Line() const;
    const std::string& DocumentName() const { return documentName; }

    // Throws XmlError "document:line: message" for the current position.
    [[noreturn]] void Fail(const std::string& message) const;

    // The prepared form of these documents (a malformed one, or one with a document type or
    // namespaces, is left out: it is always parsed).
    static std::string WritePack(const std::vector<std::string>& documents);
    // Readers made from now on answer from the prepared documents of that file (written by
    // WritePack); an empty path, or a file that is missing or not such a file, uses none.
    static void UsePack(const std::string& path);
    // Whether this reader answers from a prepared document.
    bool FromPack() const;

    struct Impl;

private:
    XmlReader(std::string_view text, std::string documentName, bool usePack);

    std::unique_ptr<Impl> impl;
    std::string documentName;
};

}  // namespace arc
