#include "player/TicketPopupController.h"

#include <vector>

#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/DeviceClock.h"
#include "player/TicketRefillAmountUpdater.h"
#include "player/TicketTimeoutUpdater.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
bool IsBlue(TicketHandler::TicketType type) { return type == TicketHandler::TicketType::BlueTicket; }

// A missing child, or one without a Text, is skipped without a log entry.
void SetLabel(GameObject& root, const char* name, const std::string& text) {
    if (GameObject* label = root.FindInSubtree(name))
        if (Text* t = label->GetComponent<Text>()) t->text = text;
}
}  // namespace

void TicketPopupController::Start() {
    UiUtil::RectTransformToFullscreen(gameObject());
    ShowColour();
    GameObject* label = gameObject().FindInSubtree("PopupTextOne");
    popupTextOne = label ? label : World::Current().Find("PopupTextOne");
    allBackText = gameObject().FindInSubtree("AllBackText");
    StartSequence("TicketPopupCountdown", Countdown());
}

void TicketPopupController::ShowColour() {
    const bool blue = IsBlue(ticketType);
    const Language& language = Language::Instance();
    SetLabel(gameObject(), "Headline", language.GetPhrase(blue ? "BLUE_TICKETS_HEADLINE" : "GREEN_TICKETS_HEADLINE"));
    // What the counter's "free+bought" means, with the player's own numbers.
    const TicketHandler& tickets = TicketHandler::Instance();
    const int free = blue ? tickets.GetNumberOfFreeChallengeTickets() : tickets.GetNumberOfFreeCareerTickets();
    const int bought = blue ? tickets.GetNumberOfUnfreeChallengeTickets() : tickets.GetNumberOfUnfreeCareerTickets();
    SetLabel(gameObject(), "Info",
             language.GetPhrase(blue ? "BLUE_TICKETS_INFO" : "GREEN_TICKETS_INFO") + "\n" +
                 language.GetPhrase("TICKETS_COUNT_EXPLAINED", std::to_string(free), std::to_string(bought)));
    if (GameObject* ticket = gameObject().FindInSubtree("Ticket"))
        if (Image* image = ticket->GetComponent<Image>())
            image->sprite = Resources::GetSprite(blue ? "blue-ticket" : "green-ticket");
    std::vector<TicketRefillAmountUpdater*> refills;
    gameObject().GetComponentsInChildren(refills, true);
    for (TicketRefillAmountUpdater* refill : refills) {
        refill->ticketType = ticketType;
        if (refill->IsActiveAndEnabled()) refill->Refresh();
    }
}

void TicketPopupController::Refresh() {
    const std::string countdown = TicketTimeoutUpdater::CountdownText(ticketType, DeviceClock::Now());
    GameObject* label = popupTextOne.Get();
    if (Text* text = label ? label->GetComponent<Text>() : nullptr) text->text = countdown;
    // An empty box would look unfinished: while nothing counts down it says all are back.
    if (GameObject* allBack = allBackText.Get()) allBack->SetActive(countdown.empty());
}

void TicketPopupController::OnCloseButtonClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayBackButtonClick();
    World::Current().Destroy(&gameObject());
}

Sequence TicketPopupController::Countdown() {
    for (;;) {
        // Writes before the first wait, so the label does not sit unfilled for a second. The loop
        // has no exit of its own.
        Refresh();
        co_await WaitSeconds(1.0f);
    }
}

}  // namespace arc
