/*
 * Runs the store's handlers and screens against doubles, so that a test can seed the save, script
 * the service's answers and read the outcome from the handlers, the labels or the recorded
 * analytics. SetUp points storage at the new folder before it resets the handlers, then installs
 * the doubles. Initialize and Buy each send a request and run one frame for the pump to deliver
 * the reply, while Press only presses, so its caller runs the frame. TearDown takes the engine
 * down before the singletons its objects use.
 */
#pragma once
// Store tests on a headless engine with the game's own scenes and phrases: a fresh save record
// in a folder of the test's own, a fixed local clock, fresh handlers, a purchase-service double
// pumped once a frame, and an analytics double.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "platform/SceneLibrary.h"
#include "platform/World.h"
#include "platform/services/FakeAnalytics.h"
#include "platform/services/FakePurchases.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/DeviceClock.h"
#include "player/DiamondHandler.h"
#include "player/PurchaseHandler.h"
#include "player/SaveHandler.h"
#include "player/StoreComponents.h"
#include "player/TicketHandler.h"
#include "presentation/SubscriptionService.h"

namespace arc::test {

struct EventLog : ISubscriptionListener {
    std::map<std::string, int> counts;
    void SubscriptionEventHappened(const std::string& eventIdentifier) override { ++counts[eventIdentifier]; }
    // Looks the event up with find so that asking for one that never happened gives 0 and adds no
    // entry.
    int Count(const std::string& event) const {
        const auto found = counts.find(event);
        return found == counts.end() ? 0 : found->second;
    }
};

class StoreFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // An array and not a pointer to a literal, because mkdtemp writes the folder's real name
        // over the X characters.
        char pattern[] = "/tmp/arc-store-XXXXXX";
        saveFolder = mkdtemp(pattern);
        Storage::SetPersistentDataPath(saveFolder);
        ResetHandlers();
        DeviceClock::Set(DateTime::FromCivil(2026, 12, 23, 14, 0, 0, DateTimeKind::Local));
        RegisterStoreComponents();
        InstallPurchasesPump(*engine);
        Purchases::SetInstance(store);
        Analytics::SetInstance(analytics);
    }
    void TearDown() override {
        // The engine goes first, so no object or pump of its world can run against handlers and
        // services that are already reset.
        engine.reset();
        ResetHandlers();
        Purchases::Reset();
        Analytics::Reset();
        DeviceClock::Reset();
        std::filesystem::remove_all(saveFolder);
        GameFixture::TearDown();
    }
    static void ResetHandlers() {
        PurchaseHandler::Reset();
        TicketHandler::Reset();
        DiamondHandler::Reset();
        SaveHandler::Reset();
    }

    SaveData& Data() { return SaveHandler::Instance().GetSaveData(); }
    static std::string Id(const std::string& suffix) { return PurchaseHandler::ProductId(suffix); }
    // The handler connected to the double (or failed to), a frame later.
    void Initialize() {
        PurchaseHandler::Instance().InitializePurchaseModule();
        Frame();
    }
    void Buy(const std::string& productId) {
        PurchaseHandler::Instance().PurchaseProduct(productId);
        Frame();
    }
    // Names such as Bundle1 and BuyButton occur under several parents, so the root passed in
    // decides which button is pressed.
    static void Press(GameObject& root, const std::string& buttonName) {
        GameObject* object = root.FindInSubtree(buttonName);
        ASSERT_NE(object, nullptr) << buttonName;
        object->GetComponent<Button>()->Press();
    }
    static std::string Label(GameObject& root, const std::string& objectName) {
        GameObject* object = root.FindInSubtree(objectName);
        Text* text = object ? object->GetComponentInChildren<Text>(true) : nullptr;
        // A missing label gives a text that names it, so the comparison fails with a readable
        // message instead of a null access.
        return text ? text->text : "<no label " + objectName + ">";
    }

    std::string saveFolder;
    // Shared with Purchases, so a test can set prices and answers here while the handler uses the
    // same object.
    std::shared_ptr<FakePurchases> store = std::make_shared<FakePurchases>();
    std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
};

}  // namespace arc::test
