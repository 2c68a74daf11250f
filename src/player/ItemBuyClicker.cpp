/*
 * Forwards a bundle's click to the open store with the three fields unchanged; neither price nor
 * diamond count is checked here, since the store does that.
 */
#include "player/ItemBuyClicker.h"

#include "platform/Log.h"
#include "player/StoreCanvasController.h"
#include "presentation/AudioHandler.h"

namespace arc {

void ItemBuyClicker::OnItemClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayPopupMessage();
    if (StoreCanvasController* store = StoreCanvasController::Instance())
        store->OnBuyButtonClicked(itemType, itemAmount, diamondAmount);
    else
        Debug::LogError("ticket bundle clicked without an open store");
}

}  // namespace arc
