#pragma once
// A label of the blue tickets as free + "+" + bought ("5+15") on the same object, refreshed on
// every change of blue tickets. It listens from before its first frame until it is destroyed.
#include <string>

#include "platform/Component.h"
#include "presentation/SubscriptionService.h"

namespace arc {

class BlueTicketAmountUpdater : public Component, public ISubscriptionListener {
public:
    // "free+bought" of the blue tickets now.
    static std::string AmountText();
    void Refresh();
    void SubscriptionEventHappened(const std::string& eventIdentifier) override;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace arc
