#include "championship/ChampionshipAdvice.h"

#include "championship/ChampionshipData.h"
#include "championship/ChampionshipHandler.h"
#include "platform/Random.h"
#include "player/TicketHandler.h"
#include "player/save/ChampionshipEvent.h"
#include "player/save/ChampionshipStatus.h"
#include "presentation/Language.h"

namespace arc {

AssistantHandler::ChampionshipSituation ChampionshipAdvice::CurrentSituation() {
    AssistantHandler::ChampionshipSituation situation;
    ChampionshipHandler& handler = ChampionshipHandler::Instance();
    const ChampionshipStatus& status = handler.GetCurrentStatus();
    situation.greenTickets = TicketHandler::Instance().GetNumberOfCareerTickets();
    situation.courseWins = handler.GetNumberOfCourseWins();
    const auto championship = handler.GetCurrentChampionshipData();
    if (!championship) return situation;
    using State = ChampionshipStatus::ChampionshipState;
    situation.finished = status.GetState() == State::ChampionshipFinished;
    for (const DriverStanding& standing : status.GetTotalStandings(*championship))
        situation.standings.emplace_back(standing.driverId == ChampionshipEvent::DRIVER_PLAYER, standing.points);
    situation.playerLeads = !situation.standings.empty() && situation.standings.front().first;
    const int eventNumber = status.GetCurrentEventNumber();
    situation.lastEvent = eventNumber == championship->GetNumberOfCourses();
    const auto previous = status.GetEventByNumber(eventNumber - 1);
    situation.wonPreviousEvent = previous && previous->GetFinalPosition() == 1;
    situation.atFirstQualifyingHeat = status.GetState() == State::QualHeat1;
    return situation;
}

std::string ChampionshipAdvice::GetChampionshipText() {
    const AssistantHandler::Advice advice = AssistantHandler::ChampionshipAdvice(
        CurrentSituation(), [](int minInclusive, int maxInclusive) { return Random::Range(minInclusive, maxInclusive + 1); });
    const Language& language = Language::Instance();
    return advice.param.empty() ? language.GetPhrase(advice.phraseId) : language.GetPhrase(advice.phraseId, advice.param);
}

}  // namespace arc
