#pragma once
// The offer a challenge race makes when a retry needs a blue ticket the player does not have:
// a popup (from ticketPopupTemplate under "Canvas") whose action button, in order of preference,
// watches a rewarded video (when one is ready), buys tickets in the store (30 diamonds or more)
// or buys diamonds; its close button only closes it.
//
// Popup structure (templates/race/OutOfTicketsPopup): in child 0, the message is child 2; the
// action button is the first button under child 0 of child 3, the close button the first under
// child 1 of child 3.
//
// After a video is asked for, the offer listens to the rewarded-ad handler's events until the
// outcome: a reward popup (the tickets themselves are granted by the ad handler), or a message
// popup when the video failed or was skipped; a request to open the store on the ticket tab is
// followed while listening. The store is made from storeTemplate under "Canvas" and opened on
// the ticket or the diamond tab (StoreCanvasController); closing it uncovers the result panel
// again. A race scene without a store template is a data error (logged).
#include <string>

#include "platform/FieldValue.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class GameObject;

class RaceOutOfTickets : public ISubscriptionListener {
public:
    static constexpr int DIAMONDS_FOR_TICKETS = 30;

    // The templates are the director's fields (set in the scene); they must outlive this object.
    RaceOutOfTickets(const Template& ticketPopupTemplate, const Template& storeTemplate,
                     const Template& popupRewardTemplate, const Template& popupGeneralMessageTemplate)
        : ticketPopupTemplate(ticketPopupTemplate),
          storeTemplate(storeTemplate),
          popupRewardTemplate(popupRewardTemplate),
          popupGeneralMessageTemplate(popupGeneralMessageTemplate) {}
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

    const Template& ticketPopupTemplate;
    const Template& storeTemplate;
    const Template& popupRewardTemplate;
    const Template& popupGeneralMessageTemplate;
    bool listening = false;
};

}  // namespace arc
