#include "race/RaceOutOfTickets.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/DiamondHandler.h"
#include "player/OutOfTicketsOffer.h"
#include "player/RewardedAdHandler.h"
#include "player/StoreCanvasController.h"
#include "presentation/AudioHandler.h"
#include "presentation/Language.h"
#include "presentation/PopupMessageController.h"
#include "presentation/PopupRewardController.h"

namespace arc {

namespace {
// Follows child indices down from the root. A null on the way stays null to the end, so {0, 3, 1}
// gives child 1 of child 3 of child 0, or null.
GameObject* ChildPath(GameObject* root, std::initializer_list<size_t> path) {
    for (size_t index : path) root = root ? root->Child(index) : nullptr;
    return root;
}

Button* FirstButton(GameObject* under) { return under ? under->GetComponentInChildren<Button>(true) : nullptr; }

// Returns null for an unset template, which callers treat as a popup or store that is not
// available.
GameObject* MakeUnderCanvas(const Template& source) {
    if (!source) return nullptr;
    return World::Current().Instantiate(source, World::Current().Find("Canvas"));
}

AudioHandler* Audio() { return AudioHandler::Instance(); }

void Click() {
    if (AudioHandler* audio = Audio()) audio->PlayCommonButtonClick();
}

void DestroyPopup(GameObject* popup) {
    if (popup) World::Current().Destroy(popup);
}
}  // namespace

RaceOutOfTickets::~RaceOutOfTickets() { StopListening(); }

std::string RaceOutOfTickets::TicketPicture() const {
    return colour == TicketColour::GreenTicket ? "green-ticket" : "blue-ticket";
}

std::string RaceOutOfTickets::RewardAmount() const { return std::to_string(RewardedAdHandler::GetRewardAmount(colour)); }

void RaceOutOfTickets::OpenOutOfTicketsPopup() {
    if (AudioHandler* audio = Audio()) audio->PlayPopupMessage();
    GameObject* popup = MakeUnderCanvas(ticketPopupTemplate);
    if (!popup) return;
    Text* message = nullptr;
    if (GameObject* label = ChildPath(popup, {0, 2})) message = label->GetComponent<Text>();
    Button* action = FirstButton(ChildPath(popup, {0, 3, 0}));
    Button* close = FirstButton(ChildPath(popup, {0, 3, 1}));
    if (GameObject* ticket = ChildPath(popup, {0, 1}))
        if (Image* picture = ticket->GetComponent<Image>(); picture && Resources::HasSprite(TicketPicture()))
            picture->sprite = Resources::GetSprite(TicketPicture());
    const Handle<GameObject> handle(popup);
    if (close) close->onClick.AddListener(*popup, [this, handle] { OnClosePopup(handle.Get()); });

    const Language& language = Language::Instance();
    std::string text;
    const char* actionLabel = OUT_OF_TICKETS_STORE_LABEL;
    void (RaceOutOfTickets::*onAction)(GameObject*) = nullptr;
    if (RewardedAdHandler::Instance().IsRewardedVideoReady(colour)) {
        text = language.GetPhrase("OUT_OF_TICKETS_AD_REWARD", RewardAmount(), nullptr);
        actionLabel = OUT_OF_TICKETS_VIDEO_LABEL;
        onAction = &RaceOutOfTickets::OnWatchRewardedVideo;
    } else if (DiamondHandler::Instance().GetNumberOfDiamonds() >= diamondsForTickets) {
        text = language.GetPhrase("OUT_OF_TICKETS_BUY_TICKETS");
        onAction = &RaceOutOfTickets::OnBuyMoreTickets;
    } else {
        text = language.GetPhrase("OUT_OF_TICKETS_BUY_DIAMONDS");
        onAction = &RaceOutOfTickets::OnBuyMoreDiamonds;
    }
    if (message) message->text = text;
    LabelOutOfTicketsAction(popup, actionLabel);
    if (action) action->onClick.AddListener(*popup, [this, handle, onAction] { (this->*onAction)(handle.Get()); });
}

void RaceOutOfTickets::OnClosePopup(GameObject* popup) {
    if (AudioHandler* audio = Audio()) audio->PlayBackButtonClick();
    DestroyPopup(popup);
}

void RaceOutOfTickets::OnWatchRewardedVideo(GameObject* popup) {
    Click();
    DestroyPopup(popup);
    RewardedAdHandler& ads = RewardedAdHandler::Instance();
    ads.ShowRewardedVideo(colour);
    if (!listening) {
        ads.subscriptionService.Subscribe(*this);
        listening = true;
    }
}

void RaceOutOfTickets::OnBuyMoreTickets(GameObject* popup) {
    Click();
    DestroyPopup(popup);
    OpenStore(true);
}

void RaceOutOfTickets::OnBuyMoreDiamonds(GameObject* popup) {
    Click();
    DestroyPopup(popup);
    OpenStore(false);
}

void RaceOutOfTickets::OpenStore(bool ticketTab) {
    GameObject* store = MakeUnderCanvas(storeTemplate);
    auto* controller = store ? store->GetComponent<StoreCanvasController>() : nullptr;
    if (!controller) {
        // A store button that opens nothing leaves the player stuck: the scene lacks its store.
        Debug::LogError("RaceOutOfTickets: the race has no store to open");
        return;
    }
    if (ticketTab && colour == TicketColour::GreenTicket)
        controller->OpenGrandPrixTicketTab();
    else if (ticketTab)
        controller->OpenTrophyTicketTab();
    else
        controller->OpenDiamondTab();
}

void RaceOutOfTickets::SubscriptionEventHappened(const std::string& eventIdentifier) {
    const char* ticketTab = colour == TicketColour::GreenTicket ? SubscriptionService::EVENT_OPEN_STORE_GREEN_TICKET
                                                                : SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET;
    if (eventIdentifier == ticketTab) {
        OpenStore(true);
    } else if (eventIdentifier == RewardedAdHandler::EVENT_REWARDED_AD) {
        OpenRewardPopup(TicketPicture(), RewardAmount(), Language::Instance().GetPhrase("REWARD_VIDEO_AD_TEXT"));
        StopListening();
    } else if (eventIdentifier == RewardedAdHandler::EVENT_REWARD_FAILED) {
        OpenMessagePopup("AD_ERROR_HEADLINE", "AD_ERROR_TEXT");
        StopListening();
    } else if (eventIdentifier == RewardedAdHandler::EVENT_REWARD_SKIPPED) {
        OpenMessagePopup("AD_CANCELED_HEADLINE", "AD_CANCELED_TEXT");
        StopListening();
    }
}

// Takes phrase identifiers and looks them up here, whereas OpenRewardPopup expects finished text.
void RaceOutOfTickets::OpenMessagePopup(const std::string& headlineIdentifier, const std::string& messageIdentifier) {
    GameObject* popup = MakeUnderCanvas(popupGeneralMessageTemplate);
    auto* controller = popup ? popup->GetComponent<PopupMessageController>() : nullptr;
    if (controller)
        controller->SetHeadlineAndMessage(Language::Instance().GetPhrase(headlineIdentifier),
                                          Language::Instance().GetPhrase(messageIdentifier));
}

void RaceOutOfTickets::OpenRewardPopup(const std::string& itemImageUrl, const std::string& itemDescriptionText,
                                       const std::string& rewardDescriptionText) {
    GameObject* popup = MakeUnderCanvas(popupRewardTemplate);
    auto* controller = popup ? popup->GetComponent<PopupRewardController>() : nullptr;
    if (controller) controller->SetRewardInfo(itemImageUrl, itemDescriptionText, rewardDescriptionText);
}

void RaceOutOfTickets::StopListening() {
    // Without a subscription the ad handler is not touched, and a repeated call does nothing.
    if (!listening) return;
    listening = false;
    RewardedAdHandler::Instance().subscriptionService.Unsubscribe(*this);
}

}  // namespace arc
