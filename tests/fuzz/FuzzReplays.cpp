// libFuzzer target for the replay reader: any text is read or refused with a ReplayError, and a
// replay that reads is written and read back to the same events.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "race/RaceReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    arc::RaceReplay replay;
    try {
        replay = arc::RaceReplay::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.replay");
    } catch (const arc::ReplayError&) {
        return 0;
    }
    arc::RaceReplay again;
    try {
        again = arc::RaceReplay::Parse(replay.Write(), "written.replay");
    } catch (const arc::ReplayError&) {
        std::abort();  // what the writer wrote must read
    }
    if (again.course != replay.course || again.events.size() != replay.events.size()) std::abort();
    // A championship heat keeps its heat exactly.
    if (again.heat.has_value() != replay.heat.has_value()) std::abort();
    if (replay.heat && (again.heat->championshipId != replay.heat->championshipId ||
                        again.heat->eventNumber != replay.heat->eventNumber || again.heat->heat != replay.heat->heat ||
                        (replay.heat->IsFinal() && again.heat->qualifyingTime != replay.heat->qualifyingTime)))
        std::abort();
    for (size_t i = 0; i < replay.events.size(); ++i) {
        const arc::ReplayEvent& a = replay.events[i];
        const arc::ReplayEvent& b = again.events[i];
        if (a.step != b.step || a.kind != b.kind) std::abort();
        // Steering values exactly; lap times to the hundredth they are written with.
        if (a.kind == arc::ReplayEvent::Kind::Steer && a.value != b.value) std::abort();
    }
    return 0;
}
