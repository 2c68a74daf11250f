#pragma once
// Save records for tests and benchmarks: a record with something in every value, and a large
// one of a long-played game.
#include "player/save/SaveData.h"

namespace arc::test {

// Every value differs from its default; the first course's one lap is both of its records.
SaveData PopulatedRecord();

// `courses` courses with both records and cleared challenges, `championships` archived
// championships of `events` completed events with `drivers` computer drivers each.
SaveData LargeRecord(int courses, int championships, int events, int drivers);

}  // namespace arc::test
