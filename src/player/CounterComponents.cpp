/*
 * Fills the component registry with the counters, popups and service screens, so that scene files
 * can create them by name, set their fields and bind buttons to their operations. Types with the
 * same set of members go through shared templates; the others are registered one by one. A single
 * guard covers both groups, so they are registered together or not at all.
 */
#include "player/CounterComponents.h"

#include "platform/ComponentRegistry.h"
#include "player/AchievementsScreen.h"
#include "player/BlueTicketAmountUpdater.h"
#include "player/CurrencyIconController.h"
#include "player/DailyRewardController.h"
#include "player/DiamondPopupController.h"
#include "player/LeaderboardScreen.h"
#include "player/TicketPopupController.h"
#include "player/TicketRefillAmountUpdater.h"
#include "player/TicketTimeoutUpdater.h"

namespace arc {

namespace {
// T must have both templates and both operations as accessible members. Where T inherits one,
// &T::member has the base class's pointer type, so Field and Operation must accept that as well.
template <class T>
void RegisterTicketCounter(ComponentRegistry& registry, const char* name) {
    registry.Register<T>(name)
        .Field("storeTemplate", &T::storeTemplate)
        .Field("ticketPopupTemplate", &T::ticketPopupTemplate)
        .Operation("OnPlusButtonPressed", &T::OnPlusButtonPressed)
        .Operation("OnIconPressed", &T::OnIconPressed);
}

// For counters without a ticket popup: only the plus button can be bound, and there is no icon
// operation.
template <class T>
void RegisterCurrencyCounter(ComponentRegistry& registry, const char* name) {
    registry.Register<T>(name)
        .Field("storeTemplate", &T::storeTemplate)
        .Operation("OnPlusButtonPressed", &T::OnPlusButtonPressed);
}

// Unlike the counter templates this one asks for a rect, as do all the popups and screens
// registered below.
template <class T>
void RegisterTicketPopup(ComponentRegistry& registry, const char* name) {
    registry.Register<T>(name)
        .NeedsRect()
        .Field("ticketType", &T::ticketType)
        .Operation("OnCloseButtonClicked", &T::OnCloseButtonClicked);
}

void RegisterCounters(ComponentRegistry& registry) {
    // This name is also the one the guard in RegisterCounterComponents looks for, so change both
    // together.
    RegisterTicketCounter<BlueTicketIconController>(registry, "BlueTicketIconController");
    RegisterTicketCounter<GreenTicketIconController>(registry, "GreenTicketIconController");
    RegisterCurrencyCounter<DiamondIconController>(registry, "DiamondIconController");
    RegisterCurrencyCounter<CoinIconController>(registry, "CoinIconController");
    registry.Register<BlueTicketAmountUpdater>("BlueTicketAmountUpdater");
    // The bound ticketType lets one component type serve either colour, chosen in the scene file.
    registry.Register<TicketRefillAmountUpdater>("TicketRefillAmountUpdater")
        .Field("ticketType", &TicketRefillAmountUpdater::ticketType);
    registry.Register<TicketTimeoutUpdater>("TicketTimeoutUpdater").Field("ticketType", &TicketTimeoutUpdater::ticketType);
}

void RegisterPopupsAndScreens(ComponentRegistry& registry) {
    // All three popup types expose ticketType, including the two that are named after a colour.
    RegisterTicketPopup<TicketPopupController>(registry, "TicketPopupController");
    RegisterTicketPopup<BlueTicketPopupController>(registry, "BlueTicketPopupController");
    RegisterTicketPopup<GreenTicketPopupController>(registry, "GreenTicketPopupController");
    registry.Register<DiamondPopupController>("DiamondPopupController")
        .NeedsRect()
        .Operation("OnYesButtonClicked", &DiamondPopupController::OnYesButtonClicked)
        .Operation("OnNoButtonClicked", &DiamondPopupController::OnNoButtonClicked);
    registry.Register<DailyRewardController>("DailyRewardController")
        .NeedsRect()
        .Operation("OnOkButtonClicked", &DailyRewardController::OnOkButtonClicked);
    registry.Register<AchievementsScreen>("AchievementsScreen")
        .NeedsRect()
        .Operation("OnBackButtonPressed", &AchievementsScreen::OnBackButtonPressed);
    registry.Register<LeaderboardScreen>("LeaderboardScreen")
        .NeedsRect()
        .Operation("OnBackButtonPressed", &LeaderboardScreen::OnBackButtonPressed);
}
}  // namespace

void RegisterCounterComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // One entry stands for the whole set. The test asks the registry itself and not a local flag,
    // so registering this type alone elsewhere beforehand would make the call skip all the others.
    if (registry.Find("BlueTicketIconController")) return;
    RegisterCounters(registry);
    RegisterPopupsAndScreens(registry);
}

}  // namespace arc
