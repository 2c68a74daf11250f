#include "presentation/PresentationComponents.h"

#include "platform/ComponentRegistry.h"
#include "presentation/AutoTranslator.h"
#include "presentation/LanguageClicker.h"

namespace arc {

void RegisterPresentationComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("AutoTranslator")) return;  // registering again would orphan the built components' types
    registry.Register<AutoTranslator>("AutoTranslator")
        .Field("phraseId", &AutoTranslator::phraseId)
        .Field("param1", &AutoTranslator::param1)
        .Field("param2", &AutoTranslator::param2)
        .Operation("ForceUpdate", &AutoTranslator::ForceUpdate);
    registry.Register<LanguageClicker>("LanguageClicker").Field("languageId", &LanguageClicker::languageId);
}

}  // namespace arc
