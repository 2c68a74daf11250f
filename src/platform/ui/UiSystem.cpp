#include "platform/ui/UiSystem.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRegistry.h"

namespace arc {

// The layout pass runs only when something it reads changed since a pass last changed nothing
// (a pass at rest would place everything where it already is).
void UiSystem::Refresh() {
    tree.CollectCanvases(world);
    const uint64_t before = UiLayout::Key(tree.Canvases());
    if (before != restingLayout || !layoutAtRest) {
        UiLayout::Run(tree.Canvases());
        restingLayout = UiLayout::Key(tree.Canvases());
        layoutAtRest = restingLayout == before;
    }
    tree.Build();
}

void UiSystem::ProcessInput(InputState& input) {
    Refresh();
    events.Process(input, tree);
}

void UiSystem::Draw(IRenderer& r) {
    Refresh();
    renderer.Draw(r, tree);
}

GameObject* UiSystem::Raycast(Vec2 canvasPoint) {
    Refresh();
    return tree.Raycast(canvasPoint);
}

UiSystem& InstallUi(Engine& engine) {
    RegisterUiComponents();
    auto system = std::make_shared<UiSystem>(engine.GetWorld());
    engine.AddInputPass([system] { system->ProcessInput(Input::State()); });
    engine.AddDrawPass([system](IRenderer& r) { system->Draw(r); });
    return *system;
}

}  // namespace arc
