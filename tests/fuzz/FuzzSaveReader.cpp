// libFuzzer target for the save-file reader. Any input must load without a crash, hang or
// sanitizer report, and whatever part of it was read must survive a round trip: written by our
// writer and read again, it gives the same values.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "player/save/SaveData.h"
#include "player/save/SaveDataJson.h"
#include "player/save/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    arc::SaveData loaded;
    arc::SaveLoadReport report = loaded.Load(bytes);
    arc::WriteJson(arc::SaveFileJson("input", bytes));

    arc::SaveData again;
    arc::SaveLoadReport second = again.Load(loaded.Serialize());
    if (!second.Ok()) std::abort();
    std::string before = arc::CompactJson(arc::SaveValuesJson(loaded, arc::SaveData::VALUE_COUNT, 0));
    std::string after = arc::CompactJson(arc::SaveValuesJson(again, arc::SaveData::VALUE_COUNT, 0));
    if (before != after) std::abort();
    (void)report;
    return 0;
}
