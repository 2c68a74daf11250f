#pragma once
// Keeps a text label on a fixed phrase: the label on the same object shows
// GetPhrase(phraseId, param1, param2) from before its first frame, and again after each
// ForceUpdate (a language change). Empty parameters leave their markers in the text.
//
//   <Text .../> <AutoTranslator phraseId="BACK_BUTTON"/>
#include <string>

#include "platform/Component.h"

namespace arc {

class AutoTranslator : public Component {
public:
    std::string phraseId;
    std::string param1;
    std::string param2;

    // Sets the label's text from the current language.
    void ForceUpdate();
    // Shows another phrase from now on (and on every later language change).
    void ShowPhrase(std::string id) {
        phraseId = std::move(id);
        ForceUpdate();
    }
    // ForceUpdate for every AutoTranslator in the loaded scenes, on active objects or not (a
    // hidden panel shows the new language when it opens).
    static void ForceUpdateAll();

protected:
    void Start() override { ForceUpdate(); }
};

}  // namespace arc
