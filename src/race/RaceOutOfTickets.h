#pragma once
// The offer made when a race needs a ticket the player does not have (a challenge retry: a blue
// ticket; a championship heat from the hub: green tickets): a popup (from ticketPopupTemplate
// under "Canvas") whose action button, in order of preference, watches a rewarded video for
// tickets of that colour (when one is ready), buys tickets in the store (with at least
// diamondsForTickets diamonds: 30 for blue, 60 for green) or buys diamonds; its close button only
// closes it. The popup's ticket picture shows the colour.
//
// Popup structure (templates/race/OutOfTicketsPopup): in child 0, the ticket picture is child 1,
// the message child 2; the action button is the first button under child 0 of child 3, the close button the first under
// child 1 of child 3.
//
// After a video is asked for, the offer listens to the rewarded-ad handler's events until the
// outcome: a reward popup (the tickets themselves are granted by the ad handler), or a message
// popup when the video failed or was skipped; a request to open the store on the ticket tab is
// followed while listening. The store is made from storeTemplate under "Canvas" and opened on
// the tab of the tickets' colour or the diamond tab (StoreCanvasController); closing it uncovers
// the result panel again. A race scene without a store template is a data error (logged).
#include <string>

#include "platform/FieldValue.h"
#include "player/RewardedAdHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class GameObject;

class RaceOutOfTickets : public ISubscriptionListener {
public:
    using TicketColour = RewardedAdHandler::RewardType;
    static constexpr int DIAMONDS_FOR_TICKETS = 30;
    static constexpr int DIAMONDS_FOR_GREEN_TICKETS = 60;

    // The templates are the owner's fields (set in the scene); they must outlive this object.
    RaceOutOfTickets(const Template& ticketPopupTemplate, const Template& storeTemplate,
                     const Template& popupRewardTemplate, const Template& popupGeneralMessageTemplate,
                     TicketColour colour = TicketColour::BlueTicket, int diamondsForTickets = DIAMONDS_FOR_TICKETS)
        : ticketPopupTemplate(ticketPopupTemplate),
          storeTemplate(storeTemplate),
          popupRewardTemplate(popupRewardTemplate),
          popupGeneralMessageTemplate(popupGeneralMessageTemplate),
          colour(colour),
          diamondsForTickets(diamondsForTickets) {}
    ~RaceOutOfTickets() override;

    void OpenOutOfTicketsPopup();
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

    void OnClosePopup(GameObject* popup);
    void OnWatchRewardedVideo(GameObject* popup);
    void OnBuyMoreTickets(GameObject* popup);
    void OnBuyMoreDiamonds(GameObject* popup);
    void OpenMessagePopup(const std::string& headlineIdentifier, const std::string& messageIdentifier);
    void OpenRewardPopup(const std::string& itemImageUrl, const std::string& itemDescriptionText,
                         const std::string& rewardDescriptionText);

private:
    void OpenStore(bool ticketTab);
    void StopListening();
    std::string TicketPicture() const;
    std::string RewardAmount() const;

    const Template& ticketPopupTemplate;
    const Template& storeTemplate;
    const Template& popupRewardTemplate;
    const Template& popupGeneralMessageTemplate;
    TicketColour colour;
    int diamondsForTickets;
    bool listening = false;
};

}  // namespace arc
