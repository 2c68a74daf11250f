#include "player/save/SaveData.h"

#include <algorithm>
#include <iterator>

#include "platform/nrbf/NetCollections.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "player/save/SaveMemberTypes.h"
#include "player/save/SaveValues.h"

namespace arc {

namespace {

// Runs last in Load's try block, so a value that fails to decode adds nothing here. The caller
// must have sized recordCounts to RECORD_TYPE_COUNT.
void AddStatistics(SaveLoadReport& report, const nrbf::Graph& graph) {
    for (const std::string& library : graph.libraries) {
        if (std::find(report.libraries.begin(), report.libraries.end(), library) == report.libraries.end())
            report.libraries.push_back(library);
    }
    for (int tag = 0; tag < nrbf::RECORD_TYPE_COUNT; tag++) report.recordCounts[static_cast<size_t>(tag)] += graph.recordCounts[tag];
}

std::string ValueLabel(const SaveValue& v) {
    return "value " + std::to_string(v.index) + " (" + v.name + ")";
}

}  // namespace

// Version 3 passes the first two tests and gives 29. Anything below 2, zero and negatives
// included, gives 27, and anything from 4 up gives 30.
int SaveValueCount(int32_t fileVersion) {
    if (fileVersion < 2) return 27;
    if (fileVersion < 3) return 28;
    if (fileVersion < 4) return 29;
    return SaveData::VALUE_COUNT;
}

SaveData::SaveData() {
    championshipStatus.push_back(std::make_shared<ChampionshipStatus>());
}

std::vector<uint8_t> SaveData::Serialize(const SaveFormat& format) const {
    std::vector<uint8_t> out;
    const bool later = laterFileVersion > savefileVersion;
    for (const SaveValue& value : SaveValues()) {
        nrbf::Graph graph;
        RecordWriter writer(graph, format);
        graph.root = value.index == 1 && later ? writer.Collections().BoxedInt32(laterFileVersion)
                                               : EncodeSaveValue(*this, value, writer);
        nrbf::WriteStream(graph, out);
    }
    if (later) out.insert(out.end(), laterValues.begin(), laterValues.end());
    return out;
}

void SaveData::Save(std::ostream& out, const SaveFormat& format) const {
    std::vector<uint8_t> bytes = Serialize(format);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

SaveLoadReport SaveData::Load(std::istream& in) {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Load(bytes);
}

SaveLoadReport SaveData::Load(std::span<const uint8_t> bytes) {
    SaveLoadReport report;
    report.recordCounts.assign(nrbf::RECORD_TYPE_COUNT, 0);
    int count = VALUE_COUNT;  // until value 1 gives the version
    size_t offset = 0;
    for (const SaveValue& value : SaveValues()) {
        if (value.index > count) break;
        if (offset >= bytes.size()) {
            report.error = ValueLabel(value) + ": the file ends before it";
            break;
        }
        try {
            size_t start = offset;
            nrbf::Graph graph = nrbf::ReadStream(bytes, offset, SaveReadOptions());
            if (value.index == 1) {
                report.fileVersion = nrbf::ReadBoxedInt32(graph.root);
                count = SaveValueCount(report.fileVersion);
            } else {
                DecodeSaveValue(graph.root, value, *this);
            }
            report.valuesRead++;
            report.streams.push_back(SaveStreamSpan{start, offset - start});
            report.endOffset = offset;
            AddStatistics(report, graph);
        } catch (const std::exception& e) {
            // Everything a malformed file can cause ends here, FormatError or an exhausted allocator.
            report.error = ValueLabel(value) + ": " + e.what();
            break;
        }
    }
    if (report.Ok() && report.fileVersion > SAVEFILE_VERSION) {
        laterFileVersion = report.fileVersion;
        laterValues.assign(bytes.begin() + static_cast<std::ptrdiff_t>(report.endOffset), bytes.end());
    }
    return report;
}

}  // namespace arc
