#include "championship/ChampionshipHeatProofs.h"

#include <memory>

#include "championship/ChampionshipData.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "player/SaveHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"

namespace arc {

namespace {
void Drop(const std::string& path) { SaveHandler::Instance().DeleteFileBeside(path); }

std::optional<RaceReplay> Read(const std::string& path) {
    const auto text = SaveHandler::Instance().ReadFileBeside(path, ChampionshipHeatProofs::MAX_HEAT_BYTES);
    if (!text) return std::nullopt;
    try {
        return RaceReplay::Parse(*text, path);
    } catch (const ReplayError&) {
        return std::nullopt;
    }
}

void Write(const std::string& path, const RaceReplay& replay) {
    const std::string text = replay.Write();
    std::string error;
    if (text.size() > ChampionshipHeatProofs::MAX_HEAT_BYTES) {
        Drop(path);
    } else if (!SaveHandler::Instance().WriteFileBeside(path, text, &error)) {
        Debug::LogWarning("Championship: cannot keep the heat's replay: " + error);
    }
}

// The kept heat is of this championship's event and of the kind asked for.
bool IsHeatOf(const RaceReplay& replay, const ChampionshipData& championship, const ChampionshipCourseData& course,
              bool final) {
    return replay.heat && replay.heat->championshipId == championship.GetId() &&
           replay.heat->eventNumber == course.number && replay.heat->IsFinal() == final && replay.course == course.id;
}
}  // namespace

std::string ChampionshipHeatProofs::PathOf(int eventNumber, bool final) {
    return Storage::PersistentDataPath() + "/" + FOLDER + "/event-" + std::to_string(eventNumber) +
           (final ? "-final.replay" : "-qualifying.replay");
}

std::optional<float> ChampionshipHeatProofs::RecordedFinish(const RaceReplay& replay) {
    const ReplayEvent* end = replay.Ending();
    if (!end || end->kind != ReplayEvent::Kind::Finish) return std::nullopt;
    return end->value;
}

void ChampionshipHeatProofs::KeepHeat(const RaceReplay& replay, bool finished, const ChampionshipEvent& event) {
    if (!replay.heat || event.id < 1 || static_cast<size_t>(event.id) > MAX_EVENTS) return;
    const int number = event.id;
    if (replay.heat->IsFinal()) {
        if (finished) Write(PathOf(number, true), replay);
        else Drop(PathOf(number, true));
        return;
    }
    // The first qualifying heat opens the event: a final kept from an earlier run is not this one's.
    if (replay.heat->heat == 1) Drop(PathOf(number, true));
    const auto time = RecordedFinish(replay);
    if (finished && time && *time == event.GetBestQualifyingTime()) {
        Write(PathOf(number, false), replay);
        return;
    }
    // A slower heat leaves the best one kept; a crash that now counts as the best leaves none.
    const auto kept = Read(PathOf(number, false));
    const auto keptTime = kept ? RecordedFinish(*kept) : std::nullopt;
    if (replay.heat->heat == 1 || !keptTime || *keptTime != event.GetBestQualifyingTime())
        Drop(PathOf(number, false));
}

std::vector<std::string> ChampionshipHeatProofs::ProofOf(const ChampionshipStatus& status,
                                                          const ChampionshipData& championship) {
    if (status.GetCurrentChampionshipId() != championship.GetId()) return {};
    std::vector<std::string> heats;
    for (const ChampionshipCourseData& course : championship.GetCourses()) {
        const auto event = status.GetEventByNumber(course.number);
        if (!event || !event->IsCompleted() || static_cast<size_t>(course.number) > MAX_EVENTS) return {};
        const auto qualifying = Read(PathOf(course.number, false));
        const auto final = Read(PathOf(course.number, true));
        if (!qualifying || !final || !IsHeatOf(*qualifying, championship, course, false) ||
            !IsHeatOf(*final, championship, course, true))
            return {};
        // The heats are the ones this run's times came from.
        const float best = event->GetBestQualifyingTime();
        const auto qualifyingTime = RecordedFinish(*qualifying);
        const auto finalTime = RecordedFinish(*final);
        if (!qualifyingTime || *qualifyingTime != best || final->heat->qualifyingTime != best || !finalTime ||
            *finalTime != event->finalHeatResult)
            return {};
        heats.push_back(qualifying->Write());
        heats.push_back(final->Write());
    }
    return heats;
}

void ChampionshipHeatProofs::Clear() {
    for (size_t n = 1; n <= MAX_EVENTS; ++n)
        for (const bool final : {false, true}) Drop(PathOf(static_cast<int>(n), final));
}

float ChampionshipHeatProofs::TotalTime(const std::vector<std::pair<float, float>>& qualifyingAndFinal) {
    std::vector<std::shared_ptr<ChampionshipEvent>> events;
    for (const auto& [qualifying, final] : qualifyingAndFinal) {
        auto event = std::make_shared<ChampionshipEvent>(static_cast<int32_t>(events.size() + 1));
        event->RegisterQualHeat1Result(qualifying);
        event->RegisterFinalHeatResult(final, true, false);
        events.push_back(std::move(event));
    }
    return ChampionshipEvent::GetTotalEventsTime(events);
}

}  // namespace arc
