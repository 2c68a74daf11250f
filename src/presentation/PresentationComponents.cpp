#include "presentation/PresentationComponents.h"

#include "platform/ComponentRegistry.h"
#include "presentation/AutoTranslator.h"
#include "presentation/LanguageClicker.h"
#include "presentation/UiTest.h"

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
    registry.Register<UiTest>("UiTest")
        .Operation("ShowCanvas", &UiTest::ShowCanvas)
        .Operation("ShowAltCanvas", &UiTest::ShowAltCanvas)
        .Operation("OnBackButtonPressed", &UiTest::OnBackButtonPressed);
}

}  // namespace arc
