#include "championship/ChampionshipHandler.h"

#include "championship/ChampionshipDataParser.h"
#include "platform/Resources.h"
#include "player/SaveHandler.h"

namespace arc {

namespace {
using State = ChampionshipStatus::ChampionshipState;

std::unique_ptr<ChampionshipHandler>& Slot() {
    static std::unique_ptr<ChampionshipHandler> instance;
    return instance;
}

SaveData& Record() { return SaveHandler::Instance().GetSaveData(); }

bool IsCompletedRunOf(const std::shared_ptr<ChampionshipHistory>& entry, const std::string& id) {
    return entry && entry->isChampionshipCompleted && entry->championshipId == id;
}
}  // namespace

ChampionshipHandler::ChampionshipHandler(std::vector<std::shared_ptr<const ChampionshipData>> list)
    : championshipDataList(std::move(list)), random(std::make_unique<PlatformChampionshipRandom>()) {}

ChampionshipHandler& ChampionshipHandler::Instance() {
    if (!Slot()) InstallFrom(Resources::ReadText("championship"));
    return *Slot();
}

void ChampionshipHandler::Reset() { Slot().reset(); }

ChampionshipHandler& ChampionshipHandler::InstallFrom(const std::string& championshipXml) {
    Slot().reset(new ChampionshipHandler(ChampionshipDataParser::ParseChampionshipXml(championshipXml)));
    return *Slot();
}

void ChampionshipHandler::SetRandom(std::unique_ptr<ChampionshipRandom> source) {
    random = source ? std::move(source) : std::make_unique<PlatformChampionshipRandom>();
}

ChampionshipStatus& ChampionshipHandler::GetCurrentStatus() {
    auto& list = Record().championshipStatus;
    if (list.empty() || !list.front()) {
        // A save file without its status: a fresh one for the first championship, as a new save has.
        list.clear();
        list.push_back(std::make_shared<ChampionshipStatus>());
    }
    return *list.front();
}

std::shared_ptr<ChampionshipEvent> ChampionshipHandler::GetCurrentEvent() { return GetCurrentStatus().GetCurrentEvent(); }

std::shared_ptr<const ChampionshipData> ChampionshipHandler::GetCurrentChampionshipData() {
    return GetChampionshipDataFromId(GetCurrentStatus().GetCurrentChampionshipId());
}

std::shared_ptr<const ChampionshipData> ChampionshipHandler::GetChampionshipDataFromId(const std::string& id) const {
    for (const auto& championship : championshipDataList)
        if (championship->GetId() == id) return championship;
    return nullptr;
}

const ChampionshipCourseData* ChampionshipHandler::GetCurrentChampionshipCourseData() {
    const auto championship = GetCurrentChampionshipData();
    return championship ? championship->GetCourseDataByNumber(GetCurrentStatus().GetCurrentEventNumber()) : nullptr;
}

CourseCarSetting ChampionshipHandler::GetCurrentCourseCarSetting() {
    const ChampionshipCourseData* course = GetCurrentChampionshipCourseData();
    return course ? course->carSetting : CourseCarSetting{};
}

int ChampionshipHandler::GetNumberOfCourseWins() {
    int wins = GetCurrentStatus().GetNumberOfCourseWins();
    for (const auto& entry : GetHistory())
        if (entry) wins += entry->GetNumberOfCourseWins();
    return wins;
}

bool ChampionshipHandler::CurrentCounts(const std::string& id) {
    const ChampionshipStatus& status = GetCurrentStatus();
    return status.GetCurrentChampionshipId() == id && status.GetState() == State::ChampionshipFinished &&
           GetCurrentChampionshipData() != nullptr;
}

bool ChampionshipHandler::HasWonChampionship(const std::string& id) {
    for (const auto& entry : GetHistory())
        if (IsCompletedRunOf(entry, id) && entry->totalPosition == 1) return true;
    return CurrentCounts(id) && GetCurrentStatus().GetTotalStandingsPosition(*GetCurrentChampionshipData()) == 1;
}

std::vector<std::shared_ptr<ChampionshipHistory>>& ChampionshipHandler::GetHistory() { return Record().championshipHistory; }

void ChampionshipHandler::ArchiveAndStartNew(const std::string& newChampionshipId) {
    ChampionshipStatus& status = GetCurrentStatus();
    auto entry = std::make_shared<ChampionshipHistory>();
    entry->isChampionshipCompleted = status.GetState() == State::ChampionshipFinished;
    entry->championshipId = status.GetCurrentChampionshipId();
    if (const auto championship = GetCurrentChampionshipData()) {
        entry->totalPosition = status.GetTotalStandingsPosition(*championship);
        entry->totalPoints = status.GetTotalStandingsPoints(*championship);
        entry->totalMoney = status.GetTotalPrizeMoney(*championship);
    }
    entry->championshipEvents = status.championshipEvents;
    SaveData& record = Record();
    record.championshipHistory.push_back(std::move(entry));
    record.championshipStatus.clear();
    record.championshipStatus.push_back(std::make_shared<ChampionshipStatus>(newChampionshipId));
    SaveHandler::Instance().Save();
}

int ChampionshipHandler::GetBestPositionInChampionship(const std::string& id) {
    int best = NO_POSITION;
    for (const auto& entry : GetHistory())
        if (IsCompletedRunOf(entry, id) && entry->totalPosition < best) best = entry->totalPosition;
    if (CurrentCounts(id)) {
        const int current = GetCurrentStatus().GetTotalStandingsPosition(*GetCurrentChampionshipData());
        if (current < best) best = current;
    }
    return best;
}

float ChampionshipHandler::GetBestTotalTimeInChampionship(const std::string& id) {
    float best = NO_TOTAL_TIME;
    bool found = false;
    for (const auto& entry : GetHistory()) {
        if (!IsCompletedRunOf(entry, id)) continue;
        const float total = ChampionshipEvent::GetTotalEventsTime(entry->championshipEvents);
        if (total < best) {
            best = total;
            found = true;
        }
    }
    if (CurrentCounts(id)) {
        const float current = ChampionshipEvent::GetTotalEventsTime(GetCurrentStatus().GetEvents());
        if (current < best) return current;
    }
    return found ? best : -1.0f;
}

float ChampionshipHandler::GetBestArchivedTimeUntilEventInChampionship(const std::string& id, int maxEventNumber) {
    const ChampionshipHistory* bestRun = nullptr;
    float best = NO_TOTAL_TIME;
    for (const auto& entry : GetHistory()) {
        if (!IsCompletedRunOf(entry, id)) continue;
        const float total = ChampionshipEvent::GetTotalEventsTime(entry->championshipEvents);
        if (total < best) {
            best = total;
            bestRun = entry.get();
        }
    }
    return bestRun ? ChampionshipEvent::GetTotalEventsTime(bestRun->championshipEvents, maxEventNumber) : -1.0f;
}

}  // namespace arc
