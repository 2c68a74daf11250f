#pragma once
// One entry of the language picker. The Image on its own object is the frame that marks the
// chosen language (faded out on the other entries, so that a tap anywhere on an entry, its
// flag or its name, reaches the clicker).
//
// Before its first frame the frame shows exactly when the stored preference is languageId (an
// unset preference counts as English, as for the phrases), and every AutoTranslator is updated. A tap hides the frame of every LanguageClicker in the
// loaded scenes, shows its own, stores languageId as the preference (written at once, so the
// choice survives a restart), loads that language and updates every AutoTranslator.
#include <string>

#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"

namespace arc {

class Image;

class LanguageClicker : public Component, public IPointerClickHandler {
public:
    std::string languageId;  // a language identifier, Language::LANG_ENGLISH or LANG_SWEDISH

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void Start() override;

private:
    void ShowFrame(bool on) const;
};

}  // namespace arc
