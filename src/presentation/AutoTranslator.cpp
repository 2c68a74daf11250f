/*
 * Looks up a phrase by its id and writes it into the label on the same object, for one component
 * or for all that the loaded scenes hold.
 */
#include "presentation/AutoTranslator.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "presentation/Language.h"

namespace arc {

void AutoTranslator::ForceUpdate() {
    Text* label = GetComponent<Text>();
    if (!label) {
        Debug::LogError("AutoTranslator on '" + gameObject().Name() + "' has no text label");
        return;
    }
    label->text = Language::Instance().GetPhrase(phraseId, param1, param2);
}

void AutoTranslator::ForceUpdateAll() {
    World& world = World::Current();
    // Gathers the finds of every root in turn; labels are changed only after the whole walk is
    // done.
    std::vector<AutoTranslator*> translators;
    for (size_t s = 0; s < world.SceneCount(); ++s)
        for (size_t r = 0; r < world.SceneAt(s).RootCount(); ++r)
            world.SceneAt(s).Root(r)->GetComponentsInChildren<AutoTranslator>(translators, true);
    for (AutoTranslator* translator : translators) translator->ForceUpdate();
}

}  // namespace arc
