#pragma once
// The scene-file types of the presentation services.
namespace arc {

// Registers AutoTranslator (phraseId, param1, param2) and LanguageClicker (languageId) with the
// component registry; does nothing the second time.
void RegisterPresentationComponents();

}  // namespace arc
