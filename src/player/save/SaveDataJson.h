#pragma once
// The JSON form of a save record's values, as the save-file sidecars give it: ints and bools
// as scalars, floats as exact decimals, date-times as {ticks, kind, raw, text}, maps as
// [[day, count], ...] in stored order, queues oldest first, the state enumeration as
// {enum, value}, records as objects with their members in order.
#include <cstdint>

#include "player/save/JsonTree.h"
#include "player/save/SaveData.h"

namespace arc {

// The "values" array for the first `count` values; value 1 shows `savefileVersion` (the version
// a file gave, which the record itself does not keep).
Json SaveValuesJson(const SaveData& data, int count, int32_t savefileVersion);

// The "sharedObjects" array: every record object that one value reaches by more than one path,
// with its paths ("courseStatistics[0].fewestTurns[0]").
Json SharedObjectsJson(const SaveData& data, int count);

}  // namespace arc
