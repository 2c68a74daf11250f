#pragma once
// The ticket popup of one colour: when the next free ticket comes back and how many came back
// today. Before its first frame it stretches over its parent, shows the colour's headline and
// ticket picture, sets its TicketRefillAmountUpdater children to the colour, finds the label
// "PopupTextOne" (in its own subtree, else in the loaded scenes) and from then on, once a second,
// writes there the colour's countdown (TicketTimeoutUpdater::CountdownText; empty while no
// return is queued; the popup's own "AllBackText" is shown in its place only then).
//
// Parts found by name in the popup (templates/TicketPopup): "Headline", "Info" and
// "AllBackText" (labels), "Ticket" (an image). OnCloseButtonClicked plays the back click and destroys the popup.
//
// BlueTicketPopupController and GreenTicketPopupController are the same popup set to a colour
// in the scene file; SetTicketType changes the colour before the first frame.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "player/TicketHandler.h"

namespace arc {

class TicketPopupController : public Component {
public:
    TicketHandler::TicketType ticketType = TicketHandler::TicketType::BlueTicket;

    void SetTicketType(TicketHandler::TicketType type) { ticketType = type; }
    void Refresh();
    void OnCloseButtonClicked();

protected:
    void Start() override;

private:
    void ShowColour();
    Sequence Countdown();
    Handle<GameObject> popupTextOne;
    Handle<GameObject> allBackText;
};

class BlueTicketPopupController : public TicketPopupController {
public:
    BlueTicketPopupController() { ticketType = TicketHandler::TicketType::BlueTicket; }
};

class GreenTicketPopupController : public TicketPopupController {
public:
    GreenTicketPopupController() { ticketType = TicketHandler::TicketType::GreenTicket; }
};

}  // namespace arc
