/*
 * Gives access to a single, lazily made handler that keeps no count of its own but reads the save
 * record on each call.
 */
#include "player/CoinHandler.h"

#include <memory>

#include "player/SaveHandler.h"

namespace arc {

namespace {
std::unique_ptr<CoinHandler>& Slot() {
    static std::unique_ptr<CoinHandler> instance;
    return instance;
}
}  // namespace

CoinHandler& CoinHandler::Instance() {
    // Uses new because make_unique cannot reach the private constructor.
    if (!Slot()) Slot().reset(new CoinHandler());
    return *Slot();
}

void CoinHandler::Reset() { Slot().reset(); }

int CoinHandler::GetNumberOfCoins() const { return SaveHandler::Instance().GetSaveData().coinsCount; }

}  // namespace arc
