#include "shell/UiTest.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "shell/SceneSwitcher.h"

namespace arc {

void UiTest::Start() {
    World& world = World::Current();
    canvas = Handle<GameObject>(world.Find("Canvas"));
    altCanvas = Handle<GameObject>(world.Find("AltCanvas"));
}

void UiTest::ShowCanvas() {
    if (canvas) canvas->SetActive(true);
    if (altCanvas) altCanvas->SetActive(false);
}

void UiTest::ShowAltCanvas() {
    if (altCanvas) altCanvas->SetActive(true);
    if (canvas) canvas->SetActive(false);
}

void UiTest::OnBackButtonPressed() { SceneSwitcher::Instance().SwitchToMainMenu(); }

}  // namespace arc
