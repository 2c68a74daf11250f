#pragma once
// The 30 values of the save file in file order: name, kind, and the field of SaveData each one
// holds, with their encoding to and from a stream's object graph.
#include <deque>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"
#include "player/save/RecordWriter.h"
#include "player/save/SaveData.h"

namespace arc {

using SaveField = std::variant<int32_t SaveData::*, bool SaveData::*, std::string SaveData::*,
                               std::vector<std::string> SaveData::*, std::vector<int32_t> SaveData::*,
                               std::deque<DateTime> SaveData::*, DayCountMap SaveData::*,
                               std::vector<std::shared_ptr<CourseStatistics>> SaveData::*,
                               std::vector<std::shared_ptr<ChampionshipHistory>> SaveData::*,
                               std::vector<std::shared_ptr<ChampionshipStatus>> SaveData::*>;

struct SaveValue {
    int index;              // 1-based position in the file
    const char* name;       // the field's name
    const char* typeLabel;  // the value's kind as the JSON form shows it: "int", "List<CourseStatistics>"
    SaveField field;
};

const std::vector<SaveValue>& SaveValues();

nrbf::Value EncodeSaveValue(const SaveData& data, const SaveValue& value, RecordWriter& writer);
// Decodes the whole value first and assigns it only when it read completely; throws
// nrbf::FormatError when the graph is not a value of this kind.
void DecodeSaveValue(const nrbf::Value& root, const SaveValue& value, SaveData& data);

}  // namespace arc
