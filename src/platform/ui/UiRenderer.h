#pragma once
// The UI drawing pass: every node of the UI tree in order, its enabled Graphics through a draw
// context, clipped by the renderer's clip rectangle where a scroll view or RectMask2D says so.
// Objects that lie wholly outside their clip, or whose canvas groups make them invisible, are
// skipped. The vertex buffers are kept between frames.
#include <vector>

#include "platform/Renderer.h"
#include "platform/ui/Affine.h"

namespace arc {

class UiDrawContext;
class UiTree;
struct UiNode;

class UiRenderer {
public:
    void Draw(IRenderer& renderer, const UiTree& tree);

private:
    struct Pass {
        IRenderer& renderer;
        const UiTree& tree;
        UiDrawContext& ctx;
        Affine canvasToWindow;
        int clip;  // the clip set on the renderer, -1 for none
    };
    static void DrawNode(Pass& pass, const UiNode& node);

    std::vector<Vertex> vertices;
    std::vector<Vertex> effectVertices;
};

}  // namespace arc
