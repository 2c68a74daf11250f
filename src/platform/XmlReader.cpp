#include "platform/XmlReader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libxml/xmlreader.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

namespace arc {

namespace {
// libxml2 is opened the first time a document has to be parsed, not when the program starts:
// it brings ICU and the compression libraries, which a tool that reads only prepared documents
// never needs (the browser build links it as always).
#ifdef __EMSCRIPTEN__
#define ARC_XML_LINKED 1
#endif
#ifndef ARC_LIBXML2_LIBRARY
#define ARC_LIBXML2_LIBRARY "libxml2.so.2"
#endif

#define ARC_XML_FUNCTIONS(X) X(xmlReaderForMemory) X(xmlTextReaderSetErrorHandler) X(xmlFreeTextReader) X(xmlTextReaderRead) X(xmlTextReaderGetParserLineNumber) X(xmlTextReaderNodeType) X(xmlTextReaderConstName) X(xmlTextReaderDepth) X(xmlTextReaderIsEmptyElement) X(xmlTextReaderMoveToAttribute) X(xmlTextReaderAttributeCount) X(xmlTextReaderMoveToAttributeNo) X(xmlTextReaderConstValue) X(xmlTextReaderMoveToElement) X(xmlTextReaderCurrentNode) X(xmlGetLineNo) X(xmlTextReaderLocatorLineNumber)

struct LibXml {
#define ARC_XML_POINTER(name) decltype(&::name) name = nullptr;
    ARC_XML_FUNCTIONS(ARC_XML_POINTER)
#undef ARC_XML_POINTER
    std::string error;  // why it cannot be used, or empty

    LibXml() {
#ifdef ARC_XML_LINKED
#define ARC_XML_LINK(name) name = &::name;
        ARC_XML_FUNCTIONS(ARC_XML_LINK)
#undef ARC_XML_LINK
#else
        void* lib = ::dlopen(ARC_LIBXML2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            error = std::string("cannot load ") + ARC_LIBXML2_LIBRARY + (why ? std::string(": ") + why : std::string());
            return;
        }
#define ARC_XML_FIND(name)                                                  \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(lib, #name));         \
    if (!name) error = std::string(ARC_LIBXML2_LIBRARY) + " lacks " #name;
        ARC_XML_FUNCTIONS(ARC_XML_FIND)
#undef ARC_XML_FIND
#endif
    }
};

// The one libxml2 of the process, opened on first use (thread-safe).
const LibXml& Lib() {
    static const LibXml lib;
    return lib;
}

// ---- prepared documents
// A pack file: "ARCXPK02", the number of documents, then for each its text's size and hash and
// where its nodes are in the file; each node is its reader type, empty flag, depth, line, name,
// value and attributes (strings as a 32-bit length and the bytes).
constexpr char PACK_MAGIC[8] = {'A', 'R', 'C', 'X', 'P', 'K', '0', '2'};

// Every document a process reads is hashed whole to find it in the pack: four independent lanes
// over 32-byte blocks keep the processor busy where one chain of multiplications would wait on
// itself (a course's scene is over 100 KB).
uint64_t HashText(std::string_view text) {
    constexpr uint64_t MULTIPLIER = 0xFF51AFD7ED558CCDull;
    uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ text.size(), 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                         0x27D4EB2F165667C5ull};
    size_t i = 0;
    for (; i + 32 <= text.size(); i += 32)
        for (int lane = 0; lane < 4; ++lane) {
            uint64_t word;
            std::memcpy(&word, text.data() + i + 8 * static_cast<size_t>(lane), 8);
            uint64_t& h = lanes[lane];
            h = (h ^ word) * MULTIPLIER;
            h ^= h >> 32;
        }
    uint64_t h = lanes[0];
    for (int lane = 1; lane < 4; ++lane) h = (h ^ lanes[lane]) * MULTIPLIER;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * MULTIPLIER;
        h ^= h >> 32;
    }
    for (; i < text.size(); ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 0x100000001B3ull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

struct PackEntry {
    uint64_t size, hash, offset, length;
};

// A pack file mapped into memory, for as long as a reader uses it.
class Pack {
public:
    static std::shared_ptr<const Pack> Open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        void* map = MAP_FAILED;
        if (::fstat(fd, &st) == 0 && st.st_size > 0)
            map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED) return nullptr;
        auto pack = std::shared_ptr<Pack>(new Pack(static_cast<const unsigned char*>(map), static_cast<size_t>(st.st_size)));
        return pack->ReadIndex() ? pack : nullptr;
    }
    ~Pack() { ::munmap(const_cast<unsigned char*>(bytes), size); }
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;

    // The nodes of that text, or null when it is not in the pack.
    const PackEntry* Find(std::string_view text) const {
        const uint64_t hash = HashText(text);
        for (const PackEntry& e : entries)
            if (e.size == text.size() && e.hash == hash) return &e;
        return nullptr;
    }
    const unsigned char* At(uint64_t offset) const { return bytes + offset; }

private:
    Pack(const unsigned char* bytes, size_t size) : bytes(bytes), size(size) {}
    bool ReadIndex() {
        uint32_t count = 0;
        if (size < sizeof(PACK_MAGIC) + 4 || std::memcmp(bytes, PACK_MAGIC, sizeof(PACK_MAGIC)) != 0) return false;
        std::memcpy(&count, bytes + sizeof(PACK_MAGIC), 4);
        const size_t indexEnd = sizeof(PACK_MAGIC) + 4 + static_cast<size_t>(count) * sizeof(PackEntry);
        if (count > 100000 || indexEnd > size) return false;
        entries.resize(count);
        if (count > 0) std::memcpy(entries.data(), bytes + sizeof(PACK_MAGIC) + 4, count * sizeof(PackEntry));
        for (const PackEntry& e : entries)
            if (e.offset < indexEnd || e.offset > size || e.length > size - e.offset) return false;
        return true;
    }
    const unsigned char* bytes;
    size_t size;
    std::vector<PackEntry> entries;
};

std::mutex packMutex;
std::shared_ptr<const Pack>& CurrentPack() {
    static auto* pack = new std::shared_ptr<const Pack>();  // never destroyed: readers may outlive main
    return *pack;
}

// One node of a prepared document, its strings pointing into the pack.
struct PackedNode {
    int type = 0;
    bool empty = false;
    int depth = 0;
    int line = 1;
    std::string_view name, value;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
};

class PackCursor {
public:
    PackCursor(const unsigned char* at, const unsigned char* end) : at(at), end(end) {}
    bool AtEnd() const { return at >= end; }
    // False when the pack is cut short (a damaged file): the reader then says so.
    bool Next(PackedNode& node) {
        uint32_t count = 0;
        unsigned char flags[2];
        if (!Bytes(flags, 2) || !Int(node.depth) || !Int(node.line) || !String(node.name) || !String(node.value) ||
            !Bytes(&count, 4) || count > static_cast<size_t>(end - at))
            return false;
        node.type = flags[0];
        node.empty = flags[1] != 0;
        node.attributes.resize(count);
        for (auto& [name, value] : node.attributes)
            if (!String(name) || !String(value)) return false;
        return true;
    }

private:
    bool Bytes(void* out, size_t n) {
        if (static_cast<size_t>(end - at) < n) return false;
        std::memcpy(out, at, n);
        at += n;
        return true;
    }
    bool Int(int& out) {
        int32_t v;
        if (!Bytes(&v, 4)) return false;
        out = v;
        return true;
    }
    bool String(std::string_view& out) {
        uint32_t n;
        if (!Bytes(&n, 4) || static_cast<size_t>(end - at) < n) return false;
        out = std::string_view(reinterpret_cast<const char*>(at), n);
        at += n;
        return true;
    }
    const unsigned char* at;
    const unsigned char* end;
};

void PutBytes(std::string& out, const void* data, size_t n) { out.append(static_cast<const char*>(data), n); }
void PutInt(std::string& out, int32_t v) { PutBytes(out, &v, 4); }
void PutString(std::string& out, std::string_view s) {
    PutInt(out, static_cast<int32_t>(s.size()));
    out.append(s);
}
}  // namespace

struct XmlReader::Impl {
    std::string text;  // the reader reads from this buffer, so it lives as long as the reader
    xmlTextReaderPtr reader = nullptr;
    std::string lastError;
    int lastErrorLine = 0;
    std::string attributeValue;  // AttributeViewAt's value, when parsing
    // A prepared document instead: the pack, the cursor in it and the current node.
    std::shared_ptr<const Pack> pack;
    std::optional<PackCursor> cursor;
    PackedNode node;
    ~Impl() {
        if (reader) Lib().xmlFreeTextReader(reader);
    }
    int NodeType() const { return pack ? node.type : Lib().xmlTextReaderNodeType(reader); }
};

namespace {
void CollectError(void* arg, const char* msg, xmlParserSeverities severity, xmlTextReaderLocatorPtr locator) {
    auto* impl = static_cast<XmlReader::Impl*>(arg);
    if (severity != XML_PARSER_SEVERITY_ERROR && severity != XML_PARSER_SEVERITY_VALIDITY_ERROR) return;
    if (!impl->lastError.empty()) return;
    impl->lastError = msg ? msg : "malformed document";
    while (!impl->lastError.empty() && (impl->lastError.back() == '\n' || impl->lastError.back() == ' '))
        impl->lastError.pop_back();
    impl->lastErrorLine = Lib().xmlTextReaderLocatorLineNumber(locator);
}

}  // namespace

XmlReader::XmlReader(std::string_view text, std::string name) : XmlReader(text, std::move(name), true) {}

XmlReader::XmlReader(std::string_view text, std::string name, bool usePack)
    : impl(std::make_unique<Impl>()), documentName(std::move(name)) {
    if (usePack) {
        std::lock_guard<std::mutex> lock(packMutex);
        impl->pack = CurrentPack();
    }
    if (impl->pack) {
        if (const PackEntry* entry = impl->pack->Find(text)) {
            impl->cursor.emplace(impl->pack->At(entry->offset), impl->pack->At(entry->offset + entry->length));
            return;
        }
        impl->pack.reset();
    }
    if (!Lib().error.empty()) throw XmlError(documentName + ":1: cannot read the document (" + Lib().error + ")");
    impl->text.assign(text.data(), text.size());
    // No network, no external entities, no DTD loading: the document is data, never a fetch.
    impl->reader = Lib().xmlReaderForMemory(impl->text.data(), static_cast<int>(impl->text.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!impl->reader) throw XmlError(documentName + ":1: cannot read the document");
    Lib().xmlTextReaderSetErrorHandler(impl->reader, CollectError, impl.get());
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
XmlReader::~XmlReader() = default;

bool XmlReader::Read() {
    if (impl->pack) {
        if (impl->cursor->AtEnd()) {
            impl->node = PackedNode{};
            return false;
        }
        if (!impl->cursor->Next(impl->node)) throw XmlError(documentName + ":1: damaged prepared document");
        return true;
    }
    const int result = Lib().xmlTextReaderRead(impl->reader);
    if (result < 0 || !impl->lastError.empty()) {
        // Where the parser stopped: for a mismatched tag that is the closing tag, not the opening one.
        const int parserLine = Lib().xmlTextReaderGetParserLineNumber(impl->reader);
        const int line = std::max(impl->lastErrorLine, parserLine > 0 ? parserLine : 1);
        throw XmlError(documentName + ":" + std::to_string(line) + ": " +
                       (impl->lastError.empty() ? std::string("malformed document") : impl->lastError));
    }
    return result == 1;
}

XmlReader::NodeKind XmlReader::Kind() const {
    switch (impl->NodeType()) {
        case XML_READER_TYPE_ELEMENT: return NodeKind::Element;
        case XML_READER_TYPE_END_ELEMENT: return NodeKind::EndElement;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA: return NodeKind::Text;
        case XML_READER_TYPE_NONE: return NodeKind::None;
        default: return NodeKind::Other;
    }
}

std::string XmlReader::Name() const {
    if (impl->pack) return std::string(impl->node.name);
    const xmlChar* n = Lib().xmlTextReaderConstName(impl->reader);
    return n ? reinterpret_cast<const char*>(n) : "";
}

std::string_view XmlReader::NameView() const {
    if (impl->pack) return impl->node.name;
    const xmlChar* n = Lib().xmlTextReaderConstName(impl->reader);  // the parser's dictionary keeps it
    return n ? std::string_view(reinterpret_cast<const char*>(n)) : std::string_view();
}

int XmlReader::Depth() const { return impl->pack ? impl->node.depth : Lib().xmlTextReaderDepth(impl->reader); }
bool XmlReader::IsEmptyElement() const {
    return impl->pack ? impl->node.empty : Lib().xmlTextReaderIsEmptyElement(impl->reader) == 1;
}

std::optional<std::string> XmlReader::Attribute(const char* name) const {
    if (impl->pack) {
        for (const auto& [key, value] : impl->node.attributes)
            if (key == name) return std::string(value);
        return std::nullopt;
    }
    if (Lib().xmlTextReaderMoveToAttribute(impl->reader, reinterpret_cast<const xmlChar*>(name)) != 1) return std::nullopt;
    const xmlChar* v = Lib().xmlTextReaderConstValue(impl->reader);
    std::string value = v ? reinterpret_cast<const char*>(v) : "";
    Lib().xmlTextReaderMoveToElement(impl->reader);
    return value;
}

int XmlReader::AttributeCount() const {
    return impl->pack ? static_cast<int>(impl->node.attributes.size()) : Lib().xmlTextReaderAttributeCount(impl->reader);
}

std::pair<std::string, std::string> XmlReader::AttributeAt(int index) const {
    std::pair<std::string, std::string> result;
    if (impl->pack) {
        if (index >= 0 && static_cast<size_t>(index) < impl->node.attributes.size())
            result = {std::string(impl->node.attributes[index].first), std::string(impl->node.attributes[index].second)};
        return result;
    }
    if (Lib().xmlTextReaderMoveToAttributeNo(impl->reader, index) == 1) {
        result.first = reinterpret_cast<const char*>(Lib().xmlTextReaderConstName(impl->reader));
        const xmlChar* v = Lib().xmlTextReaderConstValue(impl->reader);
        result.second = v ? reinterpret_cast<const char*>(v) : "";
        Lib().xmlTextReaderMoveToElement(impl->reader);
    }
    return result;
}

std::pair<std::string_view, std::string_view> XmlReader::AttributeViewAt(int index) const {
    if (impl->pack) {
        if (index >= 0 && static_cast<size_t>(index) < impl->node.attributes.size()) return impl->node.attributes[index];
        return {};
    }
    std::pair<std::string_view, std::string_view> result;
    if (Lib().xmlTextReaderMoveToAttributeNo(impl->reader, index) == 1) {
        result.first = reinterpret_cast<const char*>(Lib().xmlTextReaderConstName(impl->reader));
        const xmlChar* v = Lib().xmlTextReaderConstValue(impl->reader);
        impl->attributeValue = v ? reinterpret_cast<const char*>(v) : "";
        result.second = impl->attributeValue;
        Lib().xmlTextReaderMoveToElement(impl->reader);
    }
    return result;
}

std::string XmlReader::ReadElementText() {
    if (Kind() != NodeKind::Element) return {};
    if (IsEmptyElement()) return {};
    const int depth = Depth();
    std::string text;
    while (Read()) {
        const NodeKind k = Kind();
        if (k == NodeKind::Text || impl->NodeType() == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
            impl->NodeType() == XML_READER_TYPE_WHITESPACE)
            text += Value();
        if (k == NodeKind::EndElement && Depth() == depth) break;
    }
    return text;
}

std::string XmlReader::Value() const {
    if (impl->pack) return std::string(impl->node.value);
    const xmlChar* v = Lib().xmlTextReaderConstValue(impl->reader);
    return v ? reinterpret_cast<const char*>(v) : "";
}

int XmlReader::Line() const {
    if (impl->pack) return impl->node.line;
    // The node's own line: the parser itself may already have read further ahead.
    if (xmlNodePtr node = Lib().xmlTextReaderCurrentNode(impl->reader)) {
        const long line = Lib().xmlGetLineNo(node);
        if (line > 0) return static_cast<int>(line);
    }
    const int line = Lib().xmlTextReaderGetParserLineNumber(impl->reader);
    return line > 0 ? line : 1;
}

void XmlReader::Fail(const std::string& message) const {
    throw XmlError(documentName + ":" + std::to_string(Line()) + ": " + message);
}

bool XmlReader::FromPack() const { return impl->pack != nullptr; }

std::string XmlReader::WritePack(const std::vector<std::string>& documents) {
    std::vector<PackEntry> entries;
    std::string nodes;
    for (const std::string& text : documents) {
        // What the prepared form could answer differently: namespaces and document types.
        if (text.find("xmlns") != std::string::npos || text.find("<!DOCTYPE") != std::string::npos) continue;
        std::string stream;
        try {
            XmlReader reader(text, "pack", false);  // always the parser's own answers
            while (reader.Read()) {
                const unsigned char flags[2] = {static_cast<unsigned char>(reader.impl->NodeType()),
                                                static_cast<unsigned char>(reader.IsEmptyElement() ? 1 : 0)};
                PutBytes(stream, flags, 2);
                PutInt(stream, reader.Depth());
                PutInt(stream, reader.Line());
                PutString(stream, reader.Name());
                PutString(stream, reader.Value());
                const int count = reader.Kind() == NodeKind::Element ? reader.AttributeCount() : 0;
                PutInt(stream, count);
                for (int i = 0; i < count; ++i) {
                    const auto [name, value] = reader.AttributeAt(i);
                    PutString(stream, name);
                    PutString(stream, value);
                }
            }
        } catch (const XmlError&) {
            continue;
        }
        entries.push_back(PackEntry{text.size(), HashText(text), nodes.size(), stream.size()});
        nodes += stream;
    }
    const uint64_t base = sizeof(PACK_MAGIC) + 4 + entries.size() * sizeof(PackEntry);
    for (PackEntry& e : entries) e.offset += base;
    std::string out(PACK_MAGIC, sizeof(PACK_MAGIC));
    const uint32_t count = static_cast<uint32_t>(entries.size());
    PutBytes(out, &count, 4);
    if (!entries.empty()) PutBytes(out, entries.data(), entries.size() * sizeof(PackEntry));
    return out + nodes;
}

void XmlReader::UsePack(const std::string& path) {
    std::shared_ptr<const Pack> pack = path.empty() ? nullptr : Pack::Open(path);
    std::lock_guard<std::mutex> lock(packMutex);
    CurrentPack() = std::move(pack);
}

}  // namespace arc
