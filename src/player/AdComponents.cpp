/*
 * Connects the ad pieces to the engine in two separate steps. One tells the component registry the
 * types, fields and button operations by name; the other sets up the analytics and ad services
 * that run behind them.
 */
#include "player/AdComponents.h"

#include <memory>

#include "platform/ComponentRegistry.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/SandboxRewardedAds.h"
#include "player/AdAmountUpdater.h"
#include "player/AdConsentController.h"
#include "player/AdRewardController.h"
#include "player/RewardedVideoPanel.h"
#include "presentation/GameSettings.h"

namespace arc {

namespace {
constexpr const char* ANALYTICS_ENABLED_SETTING = "analyticsEnabled";
}  // namespace

void RegisterAdComponents() {
    // Registering again would replace type entries that live components still point at.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // The strings are the names scene files use, so they must stay the same even when a C++ member
    // is renamed.
    registry.Register<AdRewardController>("AdRewardController")
        .NeedsRect()
        .Field("rewardType", &AdRewardController::rewardType)
        .Field("rewardPopupTemplate", &AdRewardController::rewardPopupTemplate)
        .Field("messagePopupTemplate", &AdRewardController::messagePopupTemplate)
        .Operation("OnRewardedVideoButtonClicked", &AdRewardController::OnRewardedVideoButtonClicked);
    registry.Register<AdAmountUpdater>("AdAmountUpdater").NeedsRect().Field("rewardType", &AdAmountUpdater::rewardType);
    registry.Register<AdConsentController>("AdConsentController")
        .Operation("OnYesButtonClicked", &AdConsentController::OnYesButtonClicked)
        .Operation("OnNoButtonClicked", &AdConsentController::OnNoButtonClicked);
    registry.Register<RewardedVideoPanel>("RewardedVideoPanel")
        .NeedsRect()
        .Field("durationSeconds", &RewardedVideoPanel::durationSeconds)
        .Operation("OnSkipButtonClicked", &RewardedVideoPanel::OnSkipButtonClicked)
        .Operation("OnCloseButtonClicked", &RewardedVideoPanel::OnCloseButtonClicked);
}

// The comparison is exact: "false" turns analytics off, while "False", "0" or an empty value
// leaves it on.
bool AnalyticsEnabledInSettings() { return GameSettings::Get(ANALYTICS_ENABLED_SETTING) != "false"; }

void InstallAdServices(Engine& engine) {
    if (!Analytics::Existing()) {
        LocalAnalytics::Options options;
        // The setting is read only while the object is being built; changing it later does not
        // reach this instance through here.
        options.enabled = AnalyticsEnabledInSettings();
        Analytics::SetInstance(std::make_shared<LocalAnalytics>(options));
    }
    // The cast gives null for any other ad service, which then keeps its own way of showing
    // videos.
    if (auto* sandbox = dynamic_cast<SandboxRewardedAds*>(&RewardedAds::Instance())) sandbox->SetPresenter(&RewardedVideoPanel::Open);
    // Runs whichever services are installed, so a service that was already in place is pumped too.
    InstallRewardedAdsPump(engine);
}

}  // namespace arc
