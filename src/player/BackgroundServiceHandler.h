#pragma once
// The scene object that hands back free tickets when their return time has come: one check per
// colour, each a timed sequence that tests once a second and ends when its queue is empty.
//
// The game's start-up makes it (EnsureBackgroundServiceHandler), before the first scene, whatever
// that scene is; scenes may carry a copy too (for tests that load them alone). The first copy made
// becomes Instance and survives every scene change; any later copy destroys its own object when
// it is created. It must exist before TicketHandler is first created, since the handler starts
// the checks of pending returns as it is made.
//
// The checks wait in game seconds, so they stand still at time scale 0 and while the app is
// suspended; a return that fell due meanwhile is handed back at the next test. Every overdue
// return goes back in one pass, in queue order, one save and one event each.
#include "platform/Component.h"
#include "player/TicketHandler.h"

namespace arc {

class BackgroundServiceHandler : public Component {
public:
    // The live handler, or null while none exists.
    static BackgroundServiceHandler* Instance();

    // Starts the blue check, then the green one (the title screen, once loading is done).
    void StartBackgroundServices();
    // Starts that colour's check unless it is running.
    void StartRegainingChallengeTickets();
    void StartRegainingCareerTickets();
    // Stops both checks, so that a later start begins them again (before a data reset).
    void StopBackgroundServices();

    // True while the check of that colour runs.
    bool isCheckingForRegainedChallengeTickets = false;
    bool isCheckingForRegainedCareerTickets = false;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartRegaining(TicketHandler::TicketType type);
    Sequence CheckForRegainedTickets(TicketHandler::TicketType type);
    bool& CheckingFlag(TicketHandler::TicketType type);
};

// The live handler, made on a root object of its own (surviving every scene) when there is none.
BackgroundServiceHandler& EnsureBackgroundServiceHandler();

}  // namespace arc
