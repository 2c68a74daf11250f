/*
 * Describes the built-in components to the registry so that their members can be set from text.
 * Each Field call ties an attribute name to a member, and the member's C++ type selects the
 * ParseFieldValue overload that reads it.
 */
#include "platform/EngineComponents.h"

#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/WorldDrawing.h"

namespace arc {

void RegisterEngineComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    // Camera is registered first and stands for the whole set, so a second call ends here.
    // Registering a name again would replace its record and free the old one, which existing
    // components may still point to.
    if (r.Find("Camera")) return;
    r.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain);
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
    r.Register<PolygonRenderer>("PolygonRenderer")
        .Field("points", &PolygonRenderer::points)
        .Field("color", &PolygonRenderer::color)
        .Field("sprite", &PolygonRenderer::sprite)
        .Field("textureSize", &PolygonRenderer::textureSize)
        .Field("sortingOrder", &PolygonRenderer::sortingOrder);
    r.Register<PathRenderer>("PathRenderer")
        .Field("points", &PathRenderer::points)
        .Field("width", &PathRenderer::width)
        .Field("loop", &PathRenderer::loop)
        .Field("color", &PathRenderer::color)
        .Field("sprite", &PathRenderer::sprite)
        .Field("textureSize", &PathRenderer::textureSize)
        .Field("sortingOrder", &PathRenderer::sortingOrder);
    // These calls sit behind the Camera check as well, so repeated calls of this function do not
    // reach them.
    RegisterPhysicsComponents();
    RegisterAudioComponents();
}

}  // namespace arc
