#pragma once
// Game resources by name: images (sprites), sound clips and text resources.
//
// Text resources ("courses", "language-english", scene files) are XML files under the resource
// folder; images are data/images/<name>.png and sounds data/audio/<name>.ogg or .wav under the
// asset folder, made by the build. Names may contain '/', never "..".
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/Renderer.h"

namespace arc {

class IAudioDevice;

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Sprite {
    std::string name;
    TextureId texture = 0;
    int width = 0;   // pixels
    int height = 0;
    // Nine-slice borders in pixels (left, bottom, right, top); all 0 for a simple image.
    int border[4] = {0, 0, 0, 0};
    float pixelsPerUnit = 100.0f;  // world size = pixels / pixelsPerUnit
    bool IsSliced() const { return border[0] || border[1] || border[2] || border[3]; }
    // Kept by Resources: the frame it was last asked for or drawn, and whether its texture was
    // given back (drawing it loads the texture again).
    unsigned long lastUsed = 0;
    bool textureReleased = false;
};

struct AudioClip {
    std::string name;
    uint32_t id = 0;
    int samples = 0;  // sample frames
    int frequency = 44100;
    int channels = 1;
    float Length() const { return frequency > 0 ? static_cast<float>(samples) / frequency : 0.0f; }
};

class Resources {
public:
    // The longest text resource (a catalogue, a phrase file, a scene) that is read.
    static constexpr size_t MAX_TEXT_BYTES = size_t{16} << 20;
    static void SetFolders(std::string resourceFolder, std::string assetFolder);
    static const std::string& ResourceFolder();
    static const std::string& AssetFolder();
    static void SetRenderer(IRenderer* renderer);
    static IRenderer* Renderer();
    static void SetAudioDevice(IAudioDevice* device);

    // The text of resources/<name>.xml. Throws ResourceError when it is missing.
    static std::string ReadText(const std::string& name);
    // Whether an image or sound of that name exists (without loading it).
    static bool HasSprite(const std::string& name);
    static bool HasAudioClip(const std::string& name);
    // The sprite is kept for the run (null, and an error in the log, when it does not exist);
    // its texture only while it is used: see SceneChanged.
    static const Sprite* GetSprite(const std::string& name);
    // The texture to draw the sprite with (0 for none), loaded again if it had been released.
    static TextureId TextureOf(const Sprite* sprite);
    // A scene replaced the loaded ones. The images it neither asks for while it loads nor draws
    // in its first SCENE_SETTLING_FRAMES frames give their textures back: a course's ground and
    // scenery go when its race is left, the course icons when the selector is.
    static void SceneChanged();
    static constexpr unsigned long SCENE_SETTLING_FRAMES = 60;
    // A frame was drawn (the engine calls it after each one).
    static void FrameDrawn();
    static const AudioClip* GetAudioClip(const std::string& name);
    // Forgets every loaded resource (when the backend changes; tests).
    static void Clear();

    // True for a name that stays inside its folder: no "..", no leading '/', no backslash.
    static bool IsSafeName(const std::string& name);
};

}  // namespace arc
