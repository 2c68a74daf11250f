#pragma once
// The assistant's advice in the championship hub: the rules are the assistant's
// (AssistantHandler::ChampionshipAdvice); this reads the championship in progress for them.
#include <string>

#include "presentation/AssistantHandler.h"

namespace arc {

class ChampionshipAdvice {
public:
    // What the rules look at, from the championship in progress and the green tickets.
    static AssistantHandler::ChampionshipSituation CurrentSituation();
    // The advice line in the current language (a random pick from the game's random numbers
    // when no rule applies).
    static std::string GetChampionshipText();
};

}  // namespace arc
