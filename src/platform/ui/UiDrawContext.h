#pragma once
// What a Graphic draws with: its object's rectangle and map to window pixels, the canvas
// groups' alpha, and a vertex buffer that Flush hands to the renderer (with the object's
// Outline effect, when it has one). The buffers belong to the UI pass and are kept between
// frames.
#include <vector>

#include "platform/Renderer.h"
#include "platform/ui/Affine.h"

namespace arc {

struct UiNode;
class GameObject;
class Outline;

class UiDrawContext {
public:
    UiDrawContext(IRenderer& renderer, std::vector<Vertex>& vertices, std::vector<Vertex>& effectVertices,
                  const Affine& canvasToWindow, float windowScale);

    // The UI pass moves on to the next object (outline: its enabled Outline, or null).
    void BeginObject(const UiNode& node, const Outline* outline);

    IRenderer& Renderer() const { return renderer; }
    GameObject& Object() const;
    // The object's rectangle in its local space (canvas units around its pivot).
    const Rect& LocalRect() const;
    float Alpha() const;
    // Window pixels per canvas unit (the letterboxed canvas scale).
    float WindowScale() const { return windowScale; }
    Vec2 ToWindow(Vec2 local) const { return toWindow.Apply(local); }
    // Neither rotated nor scaled on its way to the canvas: window pixels line up with it.
    bool IsUnrotatedUnscaled() const;

    // A quad over a local rectangle; uv is the texture area (origin top left, 0..1).
    void AddQuad(const Rect& local, const Rect& uv, Color color);
    // One triangle, local points with their texture coordinates.
    void AddTriangle(const Vec2 local[3], const Vec2 uv[3], Color color);
    // A quad already in window pixels (origin top left) showing the whole texture.
    void AddWindowQuad(const Rect& window, Color color);
    // Draws what was added since the last flush with that texture (0: plain colour).
    void Flush(TextureId texture);

private:
    void Push(Vec2 window, Color color, Vec2 uv) { vertices.push_back(Vertex{window, color, uv}); }

    IRenderer& renderer;
    std::vector<Vertex>& vertices;
    std::vector<Vertex>& effectVertices;
    Affine canvasToWindow;
    float windowScale;
    Affine toWindow;
    const UiNode* node = nullptr;
    const Outline* outline = nullptr;
};

}  // namespace arc
