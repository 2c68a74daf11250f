#include "presentation/AssistantHandler.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "courses/CourseStatisticHandler.h"
#include "platform/Random.h"
#include "player/SaveHandler.h"
#include "player/TicketHandler.h"
#include "presentation/Language.h"

namespace arc {

const std::array<AssistantHandler::Character, 6> AssistantHandler::CHARACTERS = {{
    {"ASSISTANT_FEMALE_1", "characters/female-assistant-1"},
    {"ASSISTANT_MALE_1", "characters/male-assistant-1"},
    {"ASSISTANT_FEMALE_2", "characters/female-assistant-2"},
    {"ASSISTANT_MALE_2", "characters/male-assistant-2"},
    {"ASSISTANT_FEMALE_3", "characters/female-assistant-3"},
    {"ASSISTANT_MALE_3", "characters/male-assistant-3"},
}};

namespace {
std::unique_ptr<AssistantHandler>& Slot() {
    static std::unique_ptr<AssistantHandler> instance;
    return instance;
}

// Trophy counts just short of an achievement milestone, and the milestone the advice names.
struct MilestoneBand {
    int from, to;
    const char* milestone;
};
constexpr MilestoneBand MILESTONE_BANDS[] = {
    {8, 9, "10"}, {46, 49, "50"}, {95, 99, "100"}, {145, 149, "150"}, {195, 199, "200"},
};

constexpr const char* OUT_OF_TICKETS = "CHAMPIONSHIP_ASSISTANT_TEXT_13";

constexpr const char* CHALLENGE_PICKS[] = {
    "CHALLENGE_ASSISTANT_TEXT_1", "CHALLENGE_ASSISTANT_TEXT_2",     "CHALLENGE_ASSISTANT_TEXT_3",
    "CHALLENGE_ASSISTANT_TEXT_4", "CHAMPIONSHIP_ASSISTANT_TEXT_12", "CHALLENGE_ASSISTANT_TEXT_6",
};
constexpr const char* CHAMPIONSHIP_PICKS[] = {
    "CHAMPIONSHIP_ASSISTANT_TEXT_1",  "CHAMPIONSHIP_ASSISTANT_TEXT_2",  "CHAMPIONSHIP_ASSISTANT_TEXT_3",
    "CHAMPIONSHIP_ASSISTANT_TEXT_4",  "CHAMPIONSHIP_ASSISTANT_TEXT_12", "CHALLENGE_ASSISTANT_TEXT_3",
    "CHAMPIONSHIP_ASSISTANT_TEXT_14", "CHAMPIONSHIP_ASSISTANT_TEXT_15", "CHAMPIONSHIP_ASSISTANT_TEXT_16",
};

// One of the picks, by a draw from 1 to their count; a draw outside that range is clamped, so a
// test's draw can never index past the list.
template <size_t N>
AssistantHandler::Advice Pick(const char* const (&picks)[N], const AssistantHandler::IntegerDraw& draw) {
    int r = draw(1, static_cast<int>(N));
    if (r < 1) r = 1;
    if (r > static_cast<int>(N)) r = static_cast<int>(N);
    return {picks[r - 1], ""};
}

const AssistantHandler::Character* Find(const std::string& id) {
    for (const auto& character : AssistantHandler::CHARACTERS)
        if (id == character.id) return &character;
    return nullptr;
}
}  // namespace

AssistantHandler::AssistantHandler()
    : integerDraw([](int minInclusive, int maxInclusive) { return Random::Range(minInclusive, maxInclusive + 1); }) {}

AssistantHandler& AssistantHandler::Instance() {
    if (!Slot()) Slot().reset(new AssistantHandler());
    return *Slot();
}

void AssistantHandler::Reset() { Slot().reset(); }

std::string AssistantHandler::GetAssistantId() const { return SaveHandler::Instance().GetSaveData().assistantId; }

std::string AssistantHandler::GetLocalizedName() const { return Language::Instance().GetPhrase(GetAssistantId()); }

std::string AssistantHandler::GetImageUrl() const {
    const Character* character = Find(GetAssistantId());
    return character ? character->imageUrl : CHARACTERS[0].imageUrl;
}

void AssistantHandler::ChangeAssistant(const std::string& newAssistantId) {
    SaveHandler& saves = SaveHandler::Instance();
    saves.GetSaveData().assistantId = newAssistantId;
    saves.Save();
    subscriptionService.SendSubscriptionEvent(EVENT_ASSISTANT_CHANGED);
}

std::string AssistantHandler::GetChallengeText() {
    return Phrase(ChallengeAdvice(CourseStatisticHandler::Instance().GetTotalTrophiesWon(),
                                  TicketHandler::Instance().GetNumberOfChallengeTickets(), integerDraw));
}

std::string AssistantHandler::GetChampionshipText() {
    return Phrase(ChampionshipAdvice(CurrentChampionshipSituation(), integerDraw));
}

AssistantHandler::ChampionshipSituation AssistantHandler::CurrentChampionshipSituation() {
    using State = ChampionshipStatus::ChampionshipState;
    ChampionshipHandler& championships = ChampionshipHandler::Instance();
    const ChampionshipStatus& status = championships.GetCurrentStatus();
    ChampionshipSituation s;
    s.greenTickets = TicketHandler::Instance().GetNumberOfCareerTickets();
    s.finished = status.GetState() == State::ChampionshipFinished;
    s.atFirstQualifyingHeat = status.GetState() == State::QualHeat1;
    s.courseWins = championships.GetNumberOfCourseWins();
    const std::shared_ptr<const ChampionshipData> data = championships.GetCurrentChampionshipData();
    if (data) {
        for (const DriverStanding& standing : status.GetTotalStandings(*data))
            s.standings.emplace_back(standing.driverId == ChampionshipEvent::DRIVER_PLAYER, standing.points);
        s.playerLeads = !s.standings.empty() && s.standings.front().first;
        s.lastEvent = status.GetCurrentEventNumber() == data->GetNumberOfCourses();
    }
    const std::shared_ptr<ChampionshipEvent> previous = status.GetEventByNumber(status.GetCurrentEventNumber() - 1);
    s.wonPreviousEvent = previous && previous->GetFinalPosition() == 1;
    return s;
}

std::string AssistantHandler::Phrase(const Advice& advice) const {
    if (advice.param.empty()) return Language::Instance().GetPhrase(advice.phraseId);
    return Language::Instance().GetPhrase(advice.phraseId, advice.param);
}

AssistantHandler::Advice AssistantHandler::ChallengeAdvice(int trophiesWon, int blueTickets, const IntegerDraw& draw) {
    if (blueTickets == 0) return {OUT_OF_TICKETS, ""};
    if (trophiesWon <= 7) return {"CHALLENGE_ASSISTANT_TEXT_7", ""};
    for (const MilestoneBand& band : MILESTONE_BANDS)
        if (trophiesWon >= band.from && trophiesWon <= band.to) return {"CHALLENGE_ASSISTANT_TEXT_5", band.milestone};
    return Pick(CHALLENGE_PICKS, draw);
}

AssistantHandler::Advice AssistantHandler::ChampionshipAdvice(const ChampionshipSituation& s, const IntegerDraw& draw) {
    if (s.finished) return {s.playerLeads ? "CHAMPIONSHIP_ASSISTANT_TEXT_10" : "CHAMPIONSHIP_ASSISTANT_TEXT_11", ""};
    if (s.greenTickets == 0) return {OUT_OF_TICKETS, ""};
    if (s.lastEvent) {
        // The player's points against the best other driver who has scored at all.
        int player = 0, other = 0;
        for (const auto& [isPlayer, points] : s.standings) {
            if (isPlayer) player = points;
            else if (other == 0 && points != 0) other = points;
            if (player != 0 && other != 0) break;
        }
        if (player + 2 >= other) return {"CHAMPIONSHIP_ASSISTANT_TEXT_7", ""};
        if (player + 5 >= other) return {"CHAMPIONSHIP_ASSISTANT_TEXT_8", ""};
        return {"CHAMPIONSHIP_ASSISTANT_TEXT_9", ""};
    }
    if (s.wonPreviousEvent && s.atFirstQualifyingHeat)
        return {s.courseWins == 1 ? "CHAMPIONSHIP_ASSISTANT_TEXT_5" : "CHAMPIONSHIP_ASSISTANT_TEXT_6", ""};
    return Pick(CHAMPIONSHIP_PICKS, draw);
}

}  // namespace arc
