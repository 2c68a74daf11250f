#pragma once
// The rewarded-video and ad-consent pieces of the game, for scene files and start-up.
namespace arc {

class Engine;

// Registers AdRewardController, AdAmountUpdater, AdConsentController and RewardedVideoPanel.
// Safe to call more than once.
void RegisterAdComponents();

// Start-up: analytics as the settings say (LocalAnalytics, off when "analyticsEnabled" is
// "false"), the ad service pumped once a frame, and the sandbox's videos played by
// RewardedVideoPanel. Services already installed by a test are kept but for the pump.
void InstallAdServices(Engine& engine);

// The setting "analyticsEnabled": anything but "false" (or no setting at all) means on.
bool AnalyticsEnabledInSettings();

}  // namespace arc
