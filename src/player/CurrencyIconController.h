#pragma once
// The counters of the top bars: an icon, the count and a plus button that opens the store.
//
//   BlueTicketIconController   free + "+" + bought blue tickets ("5+15"), on "eventTicketChallenge"
//   GreenTicketIconController  the same for green tickets, on "eventTicketCareer"
//   DiamondIconController      the diamond count, on "eventDiamonds"
//   CoinIconController         the coin count, on "eventCoins" (no plus button)
//
// The count is the label that is the second child of the counter's first child
// (templates/TicketCounter, templates/DiamondCounter). A counter listens to its handler from
// before its first frame until it is destroyed.
//
// OnPlusButtonPressed plays the button click and asks for the store on the counter's tab: when
// the counter has a storeTemplate, the store is made from it under the scene object "Canvas";
// then the request goes out on StoreRequests() as SubscriptionService::EVENT_OPEN_STORE_BLUE_TICKET,
// EVENT_OPEN_STORE_GREEN_TICKET or EVENT_OPEN_STORE_DIAMOND. A store screen that listens there
// while it is alive opens that tab; a screen without a store template may listen and open its own.
//
// A ticket counter with a ticketPopupTemplate opens that popup (TicketPopupController, set to the
// counter's colour) under "Canvas" from OnIconPressed.
#include <string>

#include "platform/Component.h"
#include "platform/FieldValue.h"
#include "player/TicketHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class CurrencyIconController : public Component, public ISubscriptionListener {
public:
    Template storeTemplate;

    // The one channel of store requests of the run; nobody owns its listeners.
    static SubscriptionService& StoreRequests();

    void Refresh();
    void OnPlusButtonPressed();
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void Start() override;
    void OnDestroy() override;

    virtual SubscriptionService& Source() const = 0;
    virtual const char* CountEvent() const = 0;
    virtual std::string CountText() const = 0;
    // Null: the counter has no store tab.
    virtual const char* StoreEvent() const = 0;
};

class TicketIconController : public CurrencyIconController {
public:
    Template ticketPopupTemplate;
    void OnIconPressed();

protected:
    explicit TicketIconController(TicketHandler::TicketType type) : ticketType(type) {}
    SubscriptionService& Source() const override;
    const char* CountEvent() const override;
    std::string CountText() const override;
    const char* StoreEvent() const override;

private:
    TicketHandler::TicketType ticketType;
};

class BlueTicketIconController : public TicketIconController {
public:
    BlueTicketIconController() : TicketIconController(TicketHandler::TicketType::BlueTicket) {}
};

class GreenTicketIconController : public TicketIconController {
public:
    GreenTicketIconController() : TicketIconController(TicketHandler::TicketType::GreenTicket) {}
};

class DiamondIconController : public CurrencyIconController {
protected:
    SubscriptionService& Source() const override;
    const char* CountEvent() const override;
    std::string CountText() const override;
    const char* StoreEvent() const override { return SubscriptionService::EVENT_OPEN_STORE_DIAMOND; }
};

class CoinIconController : public CurrencyIconController {
protected:
    SubscriptionService& Source() const override;
    const char* CountEvent() const override;
    std::string CountText() const override;
    const char* StoreEvent() const override { return nullptr; }
};

}  // namespace arc
