#pragma once
// A link: a tap on the object (or a button binding its OpenUrl) opens `url` in the system's
// browser. An empty url means the game's store page (the setting GameSettings::STORE_PAGE_URL),
// looked up when the object is created. Only http(s) links open.
#include <string>

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

namespace arc {

class UrlClicker : public Component, public IPointerClickHandler {
public:
    std::string url;

    void OpenUrl();
    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Awake() override;
};

}  // namespace arc
