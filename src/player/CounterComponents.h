#pragma once
// The scene-file types of the counters, ticket labels, currency popups, the daily reward popup
// and the game-service screens.
namespace arc {

// Registers, with their fields and bindable operations:
//   BlueTicketIconController, GreenTicketIconController  storeTemplate, ticketPopupTemplate;
//                                 OnPlusButtonPressed, OnIconPressed
//   DiamondIconController, CoinIconController  storeTemplate; OnPlusButtonPressed
//   BlueTicketAmountUpdater
//   TicketRefillAmountUpdater, TicketTimeoutUpdater  ticketType (0 blue, 1 green)
//   TicketPopupController (ticketType), BlueTicketPopupController, GreenTicketPopupController
//                                 OnCloseButtonClicked
//   DiamondPopupController        OnYesButtonClicked, OnNoButtonClicked
//   DailyRewardController         OnOkButtonClicked
//   AchievementsScreen, LeaderboardScreen  OnBackButtonPressed
// Does nothing the second time.
void RegisterCounterComponents();

}  // namespace arc
