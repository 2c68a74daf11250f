#pragma once
// The player's assistant: which of the six characters accompanies the player on the course
// selector and in the championship hub, and the line of advice it gives there.
//
//   AssistantHandler& assistant = AssistantHandler::Instance();
//   portrait->SetSprite(assistant.GetImageUrl());
//   adviceLabel->text = assistant.GetChallengeText();
//
// The choice lives in the save record (`assistantId`); the handler keeps no state of its own
// beyond its listeners. A change is saved at once and announced as EVENT_ASSISTANT_CHANGED, so
// every portrait and name on screen follows it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presentation/SubscriptionService.h"

namespace arc {

class AssistantHandler {
public:
    static constexpr const char* EVENT_ASSISTANT_CHANGED = "eventAssistantChanged";

    struct Character {
        const char* id;        // phrase key of the name, stored in the save record
        const char* imageUrl;  // portrait image resource
    };
    // The chooser's entries, in order; the first is a new record's assistant and the fallback.
    static const std::array<Character, 6> CHARACTERS;

    // A phrase key with its "[0]" parameter (empty when the phrase has none).
    struct Advice {
        std::string phraseId;
        std::string param;
        bool operator==(const Advice& other) const { return phraseId == other.phraseId && param == other.param; }
    };
    // Draws a uniformly random integer in [minInclusive, maxInclusive].
    using IntegerDraw = std::function<int(int minInclusive, int maxInclusive)>;

    // What the championship advice looks at; the handler fills it from the championship in
    // progress, tests build it directly.
    struct ChampionshipSituation {
        bool finished = false;       // the championship's state is ChampionshipFinished
        bool playerLeads = false;    // the first of the total standings is the player
        int greenTickets = 0;
        bool lastEvent = false;      // the current event is the championship's last course
        // Total standings in order: (is the player, points).
        std::vector<std::pair<bool, int>> standings;
        bool wonPreviousEvent = false;  // the event before the current one ended in first place
        bool atFirstQualifyingHeat = false;
        int courseWins = 0;          // the player's event wins over every championship
    };

    static AssistantHandler& Instance();
    // Forgets the process's handler (tests); the next Instance() makes a new one.
    static void Reset();

    std::string GetAssistantId() const;
    std::string GetLocalizedName() const;
    // The portrait of the current assistant; the first one's for an unknown id.
    std::string GetImageUrl() const;
    // Stores the id, saves the record, then announces the change.
    void ChangeAssistant(const std::string& newAssistantId);

    // The advice line of the course selector / of the championship hub, in the current language.
    std::string GetChallengeText();
    std::string GetChampionshipText();
    // The championship hub's situation, read from the championship in progress.
    static ChampionshipSituation CurrentChampionshipSituation();

    // The rules behind the advice, on plain values.
    static Advice ChallengeAdvice(int trophiesWon, int blueTickets, const IntegerDraw& draw);
    static Advice ChampionshipAdvice(const ChampionshipSituation& situation, const IntegerDraw& draw);

    // Where the random picks come from; the game's random numbers unless a test sets its own.
    void SetIntegerDraw(IntegerDraw draw) { integerDraw = std::move(draw); }

    SubscriptionService subscriptionService;

private:
    AssistantHandler();
    std::string Phrase(const Advice& advice) const;

    IntegerDraw integerDraw;
};

}  // namespace arc
