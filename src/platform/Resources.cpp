#include "platform/Resources.h"

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/AudioDevice.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace arc {

namespace {
struct Store {
    std::string resourceFolder = "resources";
    std::string assetFolder = "data";
    IRenderer* renderer = nullptr;
    IAudioDevice* audio = nullptr;
    std::map<std::string, std::unique_ptr<Sprite>> sprites;
    unsigned long frame = 1;  // frames drawn, from 1 (0: never used)
    unsigned long sceneStart = 0;  // the frame the scene on show replaced the one before
    bool releaseDue = false;
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    std::map<std::string, std::array<int, 4>> slices;  // from the image manifest
    bool manifestRead = false;
};
// Never destroyed: a renderer or sound device living in a static may unregister itself after
// the end of main.
Store& S() {
    static Store* store = new Store();
    return *store;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// data/images/manifest.txt: "name width height [slice left top right bottom]" per line.
void ReadManifest() {
    Store& s = S();
    // Set before opening, so a missing manifest is not tried again for each sprite.
    s.manifestRead = true;
    std::ifstream in(s.assetFolder + "/images/manifest.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, keyword;
        int w = 0, h = 0;
        // Width and height must parse for the line to count, but they are not kept; sizes come
        // from the loaded texture.
        if (!(words >> name >> w >> h)) continue;
        std::array<int, 4> ltrb{};
        // The file gives left, top, right, bottom while Sprite::border wants left, bottom, right,
        // top, so "slice 1 2 3 4" is stored as 1, 4, 3, 2.
        if (words >> keyword && keyword == "slice" && words >> ltrb[0] >> ltrb[1] >> ltrb[2] >> ltrb[3])
            s.slices[name] = {ltrb[0], ltrb[3], ltrb[2], ltrb[1]};  // stored left, bottom, right, top
    }
}

std::string SpritePath(const std::string& name) { return S().assetFolder + "/images/" + name + ".png"; }

// An .ogg wins over a .wav of the same name. The .wav path is returned unchecked, so GetAudioClip
// asks HasAudioClip first.
std::string ClipPath(const std::string& name) {
    const std::string base = S().assetFolder + "/audio/" + name;
    if (FileExists(base + ".ogg")) return base + ".ogg";
    return base + ".wav";
}
}  // namespace

void Resources::SetFolders(std::string resourceFolder, std::string assetFolder) {
    S().resourceFolder = std::move(resourceFolder);
    S().assetFolder = std::move(assetFolder);
    Clear();
}
const std::string& Resources::ResourceFolder() { return S().resourceFolder; }
const std::string& Resources::AssetFolder() { return S().assetFolder; }
// The same renderer again (a new engine on the same window or headless backend) keeps its
// textures, so the sprites stay; a renderer that is destroyed unregisters itself first.
void Resources::SetRenderer(IRenderer* renderer) {
    if (S().renderer == renderer) return;
    S().renderer = renderer;
    S().sprites.clear();
}
IRenderer* Resources::Renderer() { return S().renderer; }
void Resources::SetAudioDevice(IAudioDevice* device) {
    if (S().audio == device) return;
    S().audio = device;
    S().clips.clear();
}

IRenderer::~IRenderer() {
    if (S().renderer == this) Resources::SetRenderer(nullptr);
}

IAudioDevice::~IAudioDevice() {
    if (S().audio == this) Resources::SetAudioDevice(nullptr);
}

// Checks the name part by part between slashes: "a/../b" and "a//b" are refused, while "a..b"
// passes because no whole part is "..".
bool Resources::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

std::string Resources::ReadText(const std::string& name) {
    if (!IsSafeName(name)) throw ResourceError("bad resource name '" + name + "'");
    const std::string path = S().resourceFolder + "/" + name + ".xml";
    std::string error;
    std::optional<std::string> text = Storage::ReadAll(path, MAX_TEXT_BYTES, &error);
    if (!text) throw ResourceError("no text resource " + path + " (" + error + ")");
    return std::move(*text);
}

// A loaded one exists: scenes name the same images hundreds of times, and asking the disk
// each time is most of what building a course's scene costs.
bool Resources::HasSprite(const std::string& name) {
    if (S().sprites.count(name)) return true;
    return IsSafeName(name) && FileExists(SpritePath(name));
}

bool Resources::HasAudioClip(const std::string& name) {
    if (S().clips.count(name)) return true;
    return IsSafeName(name) && (FileExists(S().assetFolder + "/audio/" + name + ".ogg") ||
                                FileExists(S().assetFolder + "/audio/" + name + ".wav"));
}

const Sprite* Resources::GetSprite(const std::string& name) {
    Store& s = S();
    auto it = s.sprites.find(name);
    if (it != s.sprites.end()) {
        it->second->lastUsed = s.frame;
        return it->second.get();
    }
    if (!HasSprite(name)) {
        Debug::LogError("no image named '" + name + "'");
        return nullptr;
    }
    if (!s.manifestRead) ReadManifest();
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->lastUsed = s.frame;
    if (s.renderer) {
        const TextureInfo t = s.renderer->LoadTexture(SpritePath(name));
        sprite->texture = t.id;
        sprite->width = t.width;
        sprite->height = t.height;
    }
    auto slice = s.slices.find(name);
    if (slice != s.slices.end())
        for (int i = 0; i < 4; ++i) sprite->border[i] = slice->second[static_cast<size_t>(i)];
    const Sprite* raw = sprite.get();
    s.sprites[name] = std::move(sprite);
    return raw;
}

TextureId Resources::TextureOf(const Sprite* sprite) {
    if (!sprite) return 0;
    Store& s = S();
    // Every Sprite is one of the store's own (non-const) objects, handed out read-only.
    Sprite& own = const_cast<Sprite&>(*sprite);
    own.lastUsed = s.frame;
    if (own.textureReleased && s.renderer) {
        own.texture = s.renderer->LoadTexture(SpritePath(own.name)).id;
        own.textureReleased = false;
    }
    return own.texture;
}

void Resources::SceneChanged() {
    Store& s = S();
    s.sceneStart = s.frame;
    s.releaseDue = true;
}

void Resources::FrameDrawn() {
    Store& s = S();
    ++s.frame;
    if (!s.releaseDue || s.frame - s.sceneStart < SCENE_SETTLING_FRAMES) return;
    s.releaseDue = false;
    if (!s.renderer) return;
    for (auto& [name, sprite] : s.sprites) {
        if (sprite->lastUsed >= s.sceneStart || sprite->textureReleased || sprite->texture == 0) continue;
        s.renderer->ReleaseTexture(sprite->texture);
        sprite->texture = 0;
        sprite->textureReleased = true;
    }
}

const AudioClip* Resources::GetAudioClip(const std::string& name) {
    Store& s = S();
    auto it = s.clips.find(name);
    if (it != s.clips.end()) return it->second.get();
    if (!HasAudioClip(name)) {
        Debug::LogError("no sound named '" + name + "'");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    if (s.audio) *clip = s.audio->LoadClip(ClipPath(name));
    // Set after the load, since assigning the device's clip overwrites the whole struct, name
    // included.
    clip->name = name;
    const AudioClip* raw = clip.get();
    s.clips[name] = std::move(clip);
    return raw;
}

void Resources::Clear() {
    S().sprites.clear();
    S().clips.clear();
    S().slices.clear();
    S().manifestRead = false;
}

}  // namespace arc
