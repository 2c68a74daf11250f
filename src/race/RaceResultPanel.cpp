/*
 * Slides a result panel's content into place over a fixed number of frames and swaps the race
 * music for the result music; the two operations share no state.
 */
#include "race/RaceResultPanel.h"

#include "presentation/AudioHandler.h"

namespace arc {

namespace {
RectTransform* Content(const Handle<GameObject>& panel) {
    GameObject* content = panel ? panel->Child(0) : nullptr;
    return content ? content->rectTransform() : nullptr;
}
}  // namespace

Sequence RaceResultPanel::ShowResultPanelAlt(Handle<GameObject> resultPanel) {
    if (RectTransform* rect = Content(resultPanel)) rect->anchoredPosition = {0.0f, SLIDE_START_Y};
    const float step = SLIDE_START_Y / SLIDE_FRAMES;
    for (int i = 0; i < SLIDE_FRAMES; ++i) {
        co_await NextFrame();
        // Looked up again after each wait, because the panel or its content can disappear while
        // the sequence is suspended; the slide then simply ends.
        RectTransform* rect = Content(resultPanel);
        if (!rect) co_return;
        rect->anchoredPosition = {0.0f, rect->anchoredPosition.y - step};
    }
}

void RaceResultPanel::ChangeMusicToResultMusic(const AudioClip* resultMusic) {
    AudioHandler* audio = AudioHandler::Instance();
    if (!audio) return;
    audio->StopMusicAndFadeOut(0.2f);
    audio->PlayMusic(AudioHandler::MusicClip::ResultMusic, resultMusic, 0.3f, 1338000);
}

}  // namespace arc
