#pragma once
// Things drawn in the world under the main camera: sprites and filled polygons (ground, track,
// obstacle shapes). Drawn after the camera's background, lowest sortingOrder first, scene order
// within one sortingOrder.
#include <vector>

#include "platform/Component.h"
#include "platform/Renderer.h"
#include "platform/Resources.h"

namespace arc {

class Camera;

// Maps world points to window pixels for one frame and lends a reusable vertex buffer.
class WorldDrawContext {
public:
    WorldDrawContext(IRenderer& renderer, const Camera& camera);
    Vec2 ToWindow(Vec2 world) const;
    IRenderer& renderer;
    std::vector<Vertex>& Scratch();

private:
    Vec2 eye;
    Vec2 scale;   // window pixels per world unit (y flipped)
    Vec2 centre;  // window pixel of the camera's centre
};

class WorldDrawable : public Component {
public:
    int sortingOrder = 0;
    virtual void Draw(WorldDrawContext& ctx) = 0;
    // Ties within one sortingOrder go by the order in which drawables were first enabled.
    uint64_t DrawSerial() const { return drawSerial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t drawSerial = 0;
    size_t listIndex = 0;  // where it stands in the list of enabled drawables
};

class SpriteRenderer : public WorldDrawable {
public:
    enum class DrawMode { Simple, Tiled };

    const Sprite* sprite = nullptr;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    Vec2 size{1.0f, 1.0f};  // tiled: the area covered, world units (the sprite repeats at its own size)

    // World size of the sprite as drawn (before the object's scale).
    Vec2 DrawnSize() const;
    void Draw(WorldDrawContext& ctx) override;
};

class PolygonRenderer : public WorldDrawable {
public:
    std::vector<Vec2> points;        // outline in local units, either winding, convex or not
    Color color = Color::White();
    const Sprite* sprite = nullptr;  // optional texture, repeated every textureSize world units
    float textureSize = 2.56f;

    void Draw(WorldDrawContext& ctx) override;

protected:
    void Awake() override;

private:
    std::vector<int> triangles;  // indices into points, from the outline once
    size_t triangulatedFrom = 0;
};

// A band of constant width along a polyline (roads, kerbs, river banks).
class PathRenderer : public WorldDrawable {
public:
    std::vector<Vec2> points;
    float width = 1.0f;
    bool loop = false;
    Color color = Color::White();
    const Sprite* sprite = nullptr;
    float textureSize = 2.56f;

    void Draw(WorldDrawContext& ctx) override;
};

// Draws every enabled world drawable under the main camera. Keeps its buffers between frames.
class WorldRenderer {
public:
    void Render(IRenderer& renderer);

private:
    std::vector<WorldDrawable*> order;
    uint64_t sortedAfter = ~uint64_t{0};  // the drawables' list changes when `order` was made
};

// Ear-clipping triangulation of a simple polygon; indices in groups of three.
std::vector<int> Triangulate(const std::vector<Vec2>& polygon);
// All enabled world drawables (for the renderer and tests).
const std::vector<WorldDrawable*>& EnabledWorldDrawables();

}  // namespace arc
