#pragma once
// Coins: kept in the save record and shown, but nothing earns or spends them yet. The coin
// display still listens for EVENT_COINS, which nothing sends today.
#include "presentation/SubscriptionService.h"

namespace arc {

class CoinHandler {
public:
    static constexpr const char* EVENT_COINS = "eventCoins";

    // Created on first access; lives for the run. Reset forgets it and its listeners (tests).
    static CoinHandler& Instance();
    static void Reset();

    // The live save record's count (a data reset gives 500 again).
    int GetNumberOfCoins() const;

    SubscriptionService subscriptionService;

private:
    CoinHandler() = default;
};

}  // namespace arc
