/*
 * Walks an XML document node by node on top of libxml2's text reader, which reads straight from
 * the copy of the text kept in Impl. Read() moves the position that the query methods then
 * describe, so it comes first. Parser errors do not throw inside the C callback: CollectError
 * stores the first one in Impl, and Read() turns it into an XmlError with the document name and
 * line.
 */
#include "platform/XmlReader.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <string>

namespace arc {

struct XmlReader::Impl {
    std::string text;  // the reader reads from this buffer, so it lives as long as the reader
    xmlTextReaderPtr reader = nullptr;
    std::string lastError;
    int lastErrorLine = 0;
    // The body runs before the members are destroyed, so the reader is freed while its text buffer
    // still exists.
    ~Impl() {
        if (reader) xmlFreeTextReader(reader);
    }
};

namespace {
void CollectError(void* arg, const char* msg, xmlParserSeverities severity, xmlTextReaderLocatorPtr locator) {
    auto* impl = static_cast<XmlReader::Impl*>(arg);
    if (severity != XML_PARSER_SEVERITY_ERROR && severity != XML_PARSER_SEVERITY_VALIDITY_ERROR) return;
    // The first error is kept, since later ones often just follow from it.
    if (!impl->lastError.empty()) return;
    impl->lastError = msg ? msg : "malformed document";
    while (!impl->lastError.empty() && (impl->lastError.back() == '\n' || impl->lastError.back() == ' '))
        impl->lastError.pop_back();
    impl->lastErrorLine = xmlTextReaderLocatorLineNumber(locator);
}

// Takes ownership: copies a string that libxml2 allocated and frees the original. Strings from the
// xmlTextReaderConst calls belong to the reader and must not be passed here.
std::string Own(xmlChar* value) {
    if (!value) return {};
    std::string s(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return s;
}
}  // namespace

XmlReader::XmlReader(std::string_view text, std::string name) : impl(std::make_unique<Impl>()), documentName(std::move(name)) {
    impl->text.assign(text.data(), text.size());
    // No network, no external entities, no DTD loading: the document is data, never a fetch.
    impl->reader = xmlReaderForMemory(impl->text.data(), static_cast<int>(impl->text.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!impl->reader) throw XmlError(documentName + ":1: cannot read the document");
    xmlTextReaderSetErrorHandler(impl->reader, CollectError, impl.get());
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
XmlReader::~XmlReader() = default;

bool XmlReader::Read() {
    const int result = xmlTextReaderRead(impl->reader);
    if (result < 0 || !impl->lastError.empty()) {
        // Where the parser stopped: for a mismatched tag that is the closing tag, not the opening one.
        const int parserLine = xmlTextReaderGetParserLineNumber(impl->reader);
        const int line = std::max(impl->lastErrorLine, parserLine > 0 ? parserLine : 1);
        throw XmlError(documentName + ":" + std::to_string(line) + ": " +
                       (impl->lastError.empty() ? std::string("malformed document") : impl->lastError));
    }
    return result == 1;
}

XmlReader::NodeKind XmlReader::Kind() const {
    switch (xmlTextReaderNodeType(impl->reader)) {
        case XML_READER_TYPE_ELEMENT: return NodeKind::Element;
        case XML_READER_TYPE_END_ELEMENT: return NodeKind::EndElement;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA: return NodeKind::Text;
        case XML_READER_TYPE_NONE: return NodeKind::None;
        default: return NodeKind::Other;
    }
}

std::string XmlReader::Name() const {
    const xmlChar* n = xmlTextReaderConstName(impl->reader);
    return n ? reinterpret_cast<const char*>(n) : "";
}

int XmlReader::Depth() const { return xmlTextReaderDepth(impl->reader); }
bool XmlReader::IsEmptyElement() const { return xmlTextReaderIsEmptyElement(impl->reader) == 1; }

std::optional<std::string> XmlReader::Attribute(const char* name) const {
    xmlChar* v = xmlTextReaderGetAttribute(impl->reader, reinterpret_cast<const xmlChar*>(name));
    if (!v) return std::nullopt;
    return Own(v);
}

int XmlReader::AttributeCount() const { return xmlTextReaderAttributeCount(impl->reader); }

std::pair<std::string, std::string> XmlReader::AttributeAt(int index) const {
    std::pair<std::string, std::string> result;
    // The Const calls describe the node the reader stands on, so it steps onto the attribute and
    // then back to the element. An index that does not exist leaves both strings empty.
    if (xmlTextReaderMoveToAttributeNo(impl->reader, index) == 1) {
        result.first = reinterpret_cast<const char*>(xmlTextReaderConstName(impl->reader));
        const xmlChar* v = xmlTextReaderConstValue(impl->reader);
        result.second = v ? reinterpret_cast<const char*>(v) : "";
        xmlTextReaderMoveToElement(impl->reader);
    }
    return result;
}

std::string XmlReader::ReadElementText() {
    if (Kind() != NodeKind::Element) return {};
    // A self-closed element produces no end node, so the loop below would run on into whatever
    // follows it.
    if (IsEmptyElement()) return {};
    const int depth = Depth();
    std::string text;
    while (Read()) {
        const NodeKind k = Kind();
        // Kind() reports whitespace nodes as Other, so the raw type is checked to keep them in the
        // text.
        if (k == NodeKind::Text || xmlTextReaderNodeType(impl->reader) == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
            xmlTextReaderNodeType(impl->reader) == XML_READER_TYPE_WHITESPACE)
            text += Value();
        // Nested elements end at a greater depth, so their text is included and only the element's
        // own end stops the loop.
        if (k == NodeKind::EndElement && Depth() == depth) break;
    }
    return text;
}

std::string XmlReader::Value() const {
    const xmlChar* v = xmlTextReaderConstValue(impl->reader);
    return v ? reinterpret_cast<const char*>(v) : "";
}

int XmlReader::Line() const {
    // The node's own line: the parser itself may already have read further ahead.
    if (xmlNodePtr node = xmlTextReaderCurrentNode(impl->reader)) {
        const long line = xmlGetLineNo(node);
        if (line > 0) return static_cast<int>(line);
    }
    const int line = xmlTextReaderGetParserLineNumber(impl->reader);
    return line > 0 ? line : 1;
}

void XmlReader::Fail(const std::string& message) const {
    throw XmlError(documentName + ":" + std::to_string(Line()) + ": " + message);
}

}  // namespace arc
