#include "player/DailyRewardController.h"

#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "presentation/AudioHandler.h"
#include "presentation/UiUtil.h"

namespace arc {

namespace {
void ReportItemAcquired(const DailyRewardGrant& grant) {
    Analytics::Instance().ItemAcquired(Analytics::CurrencyType::Soft, DailyReward::TRANSACTION_CONTEXT, grant.amount, grant.itemId);
}
}  // namespace

Image* DailyRewardController::CheckImage(int slot) {
    GameObject* slots = gameObject().FindInSubtree("Slots");
    // A slot beyond the children gives null, so callers may loop to CYCLE_LENGTH even when the
    // popup has fewer slots.
    if (!slots || slot < 0 || static_cast<size_t>(slot) >= slots->ChildCount()) return nullptr;
    GameObject* check = slots->Child(static_cast<size_t>(slot))->FindInSubtree("Check");
    return check ? check->GetComponent<Image>() : nullptr;
}

void DailyRewardController::Start() {
    UiUtil::RectTransformToFullscreen(gameObject());
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayRewardJingle();
    // Read before the grant, which appends a day key and so moves NextStep on: with 7 rewards
    // given this is 2, and right after the grant it would be 3.
    const int step = DailyReward::NextStep();
    granted = DailyReward::GrantTodaysReward();
    if (!granted) {
        // Today's reward is among the slots before the next step; when it closed a cycle, that
        // is every slot.
        HideChecksFrom(step == 0 ? DailyReward::CYCLE_LENGTH : step);
        return;
    }
    HideChecksFrom(step);
    ReportItemAcquired(*granted);
    StartSequence("FadeInCheck", FadeInCheck(step));
}

void DailyRewardController::HideChecksFrom(int step) {
    for (int slot = step; slot < DailyReward::CYCLE_LENGTH; ++slot)
        if (Image* check = CheckImage(slot)) check->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
}

Sequence DailyRewardController::FadeInCheck(int slot) {
    co_await WaitSeconds(CHECK_FADE_DELAY);
    Color colour = Color::FromHSV(CHECK_HUE, CHECK_SATURATION, 1.0f);
    colour.a = 0.0f;
    // Alpha grows with frame time, so the fade takes about 1 / 1.3 = 0.77 s at any frame rate.
    while (colour.a < 1.0f) {
        colour.a += Time::DeltaTime() * CHECK_FADE_PER_SECOND;
        if (Image* check = CheckImage(slot)) check->color = colour;
        co_await NextFrame();
    }
}

void DailyRewardController::OnOkButtonClicked() {
    if (AudioHandler* audio = AudioHandler::Instance()) audio->PlayCommonButtonClick();
    World::Current().Destroy(&gameObject());
}

}  // namespace arc
