#include "player/OutOfTicketsOffer.h"

#include "platform/GameObject.h"
#include "presentation/AutoTranslator.h"

namespace arc {

void LabelOutOfTicketsAction(GameObject* popup, const char* phraseId) {
    GameObject* at = popup;
    for (size_t index : {0, 3, 0}) at = at ? at->Child(index) : nullptr;
    if (AutoTranslator* label = at ? at->GetComponentInChildren<AutoTranslator>(true) : nullptr) label->ShowPhrase(phraseId);
}

}  // namespace arc
