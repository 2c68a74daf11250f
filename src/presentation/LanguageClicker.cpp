#include "presentation/LanguageClicker.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "presentation/AutoTranslator.h"
#include "presentation/Language.h"

namespace arc {

namespace {
std::vector<LanguageClicker*> AllClickers() {
    World& world = World::Current();
    std::vector<LanguageClicker*> clickers;
    for (size_t s = 0; s < world.SceneCount(); ++s)
        for (size_t r = 0; r < world.SceneAt(s).RootCount(); ++r)
            world.SceneAt(s).Root(r)->GetComponentsInChildren<LanguageClicker>(clickers, true);
    return clickers;
}
}  // namespace

void LanguageClicker::ShowFrame(bool on) const {
    Image* frame = GetComponent<Image>();
    if (!frame) {
        Debug::LogError("LanguageClicker on '" + gameObject().Name() + "' has no frame image");
        return;
    }
    // Faded out, not switched off: the frame is also what takes a tap on the whole entry.
    frame->color.a = on ? 1.0f : 0.0f;
}

void LanguageClicker::Start() {
    ShowFrame(PlayerPrefs::GetString(Language::PREF_LANGUAGE, Language::LANG_ENGLISH) == languageId);
    AutoTranslator::ForceUpdateAll();
}

void LanguageClicker::OnPointerClick(const PointerEventData&) {
    // Clears this entry's frame too, so its own must be shown afterwards.
    for (LanguageClicker* clicker : AllClickers()) clicker->ShowFrame(false);
    ShowFrame(true);
    // Must come before LoadLanguage, which takes the language from this preference.
    PlayerPrefs::SetString(Language::PREF_LANGUAGE, languageId);
    PlayerPrefs::Save();
    Language::Instance().LoadLanguage();
    // Comes last so that the texts are looked up in the newly loaded table.
    AutoTranslator::ForceUpdateAll();
}

}  // namespace arc
