#include "player/save/SaveFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/nrbf/NetCollections.h"
#include "platform/nrbf/NrbfReader.h"
#include "player/save/SaveData.h"
#include "player/save/SaveDataJson.h"
#include "player/save/SaveMemberTypes.h"
#include "player/save/SaveValues.h"

namespace arc {

namespace {

struct FileBytes {
    std::vector<uint8_t> bytes;
    std::string error;
};

FileBytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "cannot open " + path};
    FileBytes f;
    f.bytes.resize(SaveData::MAX_FILE_BYTES + 1);
    in.read(reinterpret_cast<char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    f.bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) f.error = "cannot read " + path;
    if (f.bytes.size() > SaveData::MAX_FILE_BYTES) f.error = "larger than a save file can be";
    return f;
}

Json StreamJson(size_t index, const std::string& name, const SaveStreamSpan& span) {
    return Json::Object()
        .Add("index", Json::Int(static_cast<int64_t>(index)))
        .Add("name", Json::String(name))
        .Add("offset", Json::Int(static_cast<int64_t>(span.offset)))
        .Add("length", Json::Int(static_cast<int64_t>(span.length)));
}

// A value after the ones the record reads: shown when it is a boxed int or bool or a string.
Json TrailingValueJson(size_t index, const nrbf::Value& root) {
    // The class name is tested before a boxed value is read, so each read meets the type it
    // expects. Other roots show only their class name, or "array" when the root is not an object,
    // with a null value.
    Json entry = Json::Object().Add("index", Json::Int(static_cast<int64_t>(index)));
    const nrbf::Object* o = root.AsObject();
    if (o && o->ClassName() == "System.Int32") return entry.Add("type", Json::String("int")).Add("value", Json::Int(nrbf::ReadBoxedInt32(root)));
    if (o && o->ClassName() == "System.Boolean") return entry.Add("type", Json::String("bool")).Add("value", Json::Bool(nrbf::ReadBoxedBoolean(root)));
    if (root.Kind() == nrbf::ValueKind::String) return entry.Add("type", Json::String("string")).Add("value", Json::String(*root.Text()));
    return entry.Add("type", Json::String(o ? o->ClassName() : "array")).Add("value", Json::Null());
}

// Both start as empty arrays, so a failed load still yields these members in the document, just
// without entries.
struct Trailing {
    Json values = Json::Array();
    Json streams = Json::Array();
};

// Reads the streams after the last value the record takes, adding their statistics.
Trailing ReadTrailing(std::span<const uint8_t> bytes, SaveLoadReport& report) {
    Trailing t;
    size_t offset = report.endOffset;
    // Numbering continues from the values already read: after the 27 values of a version 1 file,
    // the first extra one is 28.
    size_t index = static_cast<size_t>(report.valuesRead);
    while (offset < bytes.size()) {
        index++;
        size_t start = offset;
        try {
            nrbf::Graph graph = nrbf::ReadStream(bytes, offset, SaveReadOptions());
            t.streams.Add(StreamJson(index, "(extra)", SaveStreamSpan{start, offset - start}));
            t.values.Add(TrailingValueJson(index, graph.root));
            for (int tag = 0; tag < nrbf::RECORD_TYPE_COUNT; tag++) report.recordCounts[static_cast<size_t>(tag)] += graph.recordCounts[tag];
        } catch (const std::exception& e) {
            t.values.Add(Json::Object()
                             .Add("index", Json::Int(static_cast<int64_t>(index)))
                             .Add("type", Json::String("undecodable"))
                             .Add("value", Json::String("undecodable trailing data at offset " + std::to_string(start) + ": " + e.what())));
            // Where a stream ends is known only once it has been read, so after a failure there is
            // no offset to resume from.
            break;
        }
    }
    return t;
}

Json RecordCountsJson(const std::vector<int>& counts) {
    Json j = Json::Object();
    for (size_t tag = 0; tag < counts.size(); tag++) {
        // Record types that never occurred are left out. The two-digit tag makes the keys sort in
        // tag order, as in 05 before 12.
        if (counts[tag] == 0) continue;
        char key[64];
        std::snprintf(key, sizeof key, "%02zu %s", tag, nrbf::RecordTypeName(static_cast<int>(tag)));
        j.Add(key, Json::Int(counts[tag]));
    }
    return j;
}

}  // namespace

Json SaveFileJson(const std::string& fileName, std::span<const uint8_t> bytes) {
    SaveData data;
    SaveLoadReport report = data.Load(bytes);
    // After a failed load the bytes past endOffset belong to the value that failed, so they are
    // not read as extras.
    Trailing trailing = report.Ok() ? ReadTrailing(bytes, report) : Trailing{};
    Json doc = Json::Object().Add("file", Json::String(fileName)).Add("fileSize", Json::Int(static_cast<int64_t>(bytes.size())));
    if (!report.Ok()) doc.Add("error", Json::String(report.error));
    // With nothing read, fileVersion is only its initial 0, so null is shown instead.
    doc.Add("savefileVersion", report.valuesRead > 0 ? Json::Int(report.fileVersion) : Json::Null());
    doc.Add("valuesRead", Json::Int(report.valuesRead));
    Json libraries = Json::Array();
    for (const std::string& l : report.libraries) libraries.Add(Json::String(l));
    doc.Add("libraries", std::move(libraries));
    doc.Add("recordTypeCounts", RecordCountsJson(report.recordCounts));
    Json streams = Json::Array();
    // Load adds one span per value in table order and skips none, so span i belongs to table entry
    // i, whose index is i + 1.
    for (size_t i = 0; i < report.streams.size(); i++) streams.Add(StreamJson(i + 1, SaveValues()[i].name, report.streams[i]));
    for (Json& s : trailing.streams.items) streams.Add(std::move(s));
    doc.Add("streams", std::move(streams));
    doc.Add("values", SaveValuesJson(data, report.valuesRead, report.fileVersion));
    // ReadTrailing leaves endOffset alone, so this counts everything after the last table value,
    // undecodable bytes included.
    doc.Add("trailingBytes", Json::Int(report.Ok() ? static_cast<int64_t>(bytes.size() - report.endOffset) : 0));
    doc.Add("trailingValues", std::move(trailing.values));
    doc.Add("sharedObjects", SharedObjectsJson(data, report.valuesRead));
    return doc;
}

std::string SaveFilePrint(const std::string& path, std::ostream& out) {
    FileBytes f = ReadFile(path);
    if (!f.error.empty()) return f.error;
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    Json doc = SaveFileJson(name, f.bytes);
    out << WriteJson(doc);
    // Looked up after printing, so a partly read file is both shown and reported.
    const Json* error = doc.Get("error");
    return error ? error->text : std::string();
}

std::string SaveFileCheck(const std::string& path) {
    FileBytes f = ReadFile(path);
    if (!f.error.empty()) return f.error;
    SaveData data;
    // Only the table's values decide the result; extra bytes after them are no error.
    return data.Load(f.bytes).error;
}

std::string SaveFileWriteDefault(const std::string& path) {
    // Never over a file that is there: it may be a player's save.
    if (std::filesystem::exists(path)) return "the file exists; a default save is only written to a new file";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + path;
    SaveData().Save(out);
    out.close();
    return out ? std::string() : "cannot write " + path;
}

}  // namespace arc
