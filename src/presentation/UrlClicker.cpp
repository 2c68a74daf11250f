/*
 * Settles the link once in Awake, so that taps and bound buttons both open the same stored
 * address.
 */
#include "presentation/UrlClicker.h"

#include "platform/Device.h"
#include "presentation/GameSettings.h"

namespace arc {

void UrlClicker::Awake() {
    if (url.empty()) url = GameSettings::StorePageUrl();
}

void UrlClicker::OpenUrl() { Device::OpenUrl(url); }

void UrlClicker::OnPointerClick(const PointerEventData&) { OpenUrl(); }

}  // namespace arc
