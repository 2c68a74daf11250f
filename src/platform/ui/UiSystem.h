#pragma once
// The UI of a running engine: the layout pass, the pointer events and the drawing, installed
// into the frame loop by InstallUi.
//
// Each frame: before Update, the layout pass, the UI tree and the pointer events (input pass);
// after the world is drawn, the layout pass again (game code may have changed the UI), the tree
// and the drawing (draw pass). The UiSystem lives as long as the engine's passes.
#include "platform/Input.h"
#include "platform/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiTree.h"

namespace arc {

class Engine;
class World;

class UiSystem {
public:
    explicit UiSystem(World& world) : world(world) {}

    void ProcessInput(InputState& input);
    void Draw(IRenderer& renderer);
    // Lays out and rebuilds the tree now, then hit-tests (tests and tools).
    GameObject* Raycast(Vec2 canvasPoint);

    EventSystem& Events() { return events; }
    const UiTree& Tree() const { return tree; }

private:
    void Refresh();

    World& world;
    uint64_t restingLayout = 0;  // the layout key after the last pass
    bool layoutAtRest = false;   // that pass moved nothing
    UiTree tree;
    EventSystem events;
    UiRenderer renderer;
};

// Registers the UI components (once per process) and adds the UI's input and draw passes to the
// engine. The returned system is owned by those passes and lives as long as the engine.
UiSystem& InstallUi(Engine& engine);

}  // namespace arc
