#pragma once
// A forward-only reader over an XML document held in memory (libxml2's text reader inside).
//
//   XmlReader r(text, "courses.xml");
//   while (r.Read())
//       if (r.Kind() == XmlReader::NodeKind::Element && r.Name() == "course") ...
//
// Read() moves to the next node and returns false at the end of the document; a malformed
// document throws XmlError naming the file and line.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
    // Element nesting depth of the current node (the root element is 0).
    int Depth() const;
    bool IsEmptyElement() const;
    // The attribute of the current element, or nothing when it has none of that name.
    std::optional<std::string> Attribute(const char* name) const;
    // Attributes of the current element in document order.
    int AttributeCount() const;
    std::pair<std::string, std::string> AttributeAt(int index) const;
    // On an element: its whole text content (entities decoded), leaving the reader on its end.
    std::string ReadElementText();
    // Text of a Text node.
    std::string Value() const;
    int Line() const;
    const std::string& DocumentName() const { return documentName; }

    // Throws XmlError "document:line: message" for the current position.
    [[noreturn]] void Fail(const std::string& message) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
    std::string documentName;
};

}  // namespace arc
