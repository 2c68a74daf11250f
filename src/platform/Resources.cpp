#include "platform/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string_view>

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
    std::map<std::string, std::array<int, 2>, std::less<>> sizes;  // the same, by image file path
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

std::string SpritePath(const std::string& name) { return S().assetFolder + "/images/" + name + ".png"; }

// data/images/manifest.txt: "name width height [slice left top right bottom]" per line.
void ReadManifest() {
    Store& s = S();
    s.manifestRead = true;
    const std::optional<std::string> text = Storage::ReadAll(s.assetFolder + "/images/manifest.txt", Resources::MAX_TEXT_BYTES);
    if (!text) return;
    // Read a line at a time without streams: a headless race reads this at its start.
    std::string_view rest(*text);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const auto word = [&line]() {
            const size_t from = std::min(line.find_first_not_of(" \t\r"), line.size());
            line.remove_prefix(from);
            const size_t to = std::min(line.find_first_of(" \t\r"), line.size());
            const std::string_view w = line.substr(0, to);
            line.remove_prefix(to);
            return w;
        };
        const auto number = [&word](int& out) {
            const std::string_view w = word();
            const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), out);
            return !w.empty() && error == std::errc() && end == w.data() + w.size();
        };
        const std::string_view name = word();
        int w = 0, h = 0;
        if (name.empty() || name.front() == '#' || !number(w) || !number(h)) continue;
        s.sizes[SpritePath(std::string(name))] = {w, h};
        std::array<int, 4> ltrb{};
        if (word() == "slice" && number(ltrb[0]) && number(ltrb[1]) && number(ltrb[2]) && number(ltrb[3]))
            s.slices[std::string(name)] = {ltrb[0], ltrb[3], ltrb[2], ltrb[1]};  // stored left, bottom, right, top
    }
}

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

bool Resources::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    std::string_view rest(name);
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == ".." || part == "." || part.empty()) return false;
        if (slash == std::string_view::npos || slash + 1 == rest.size()) return true;  // "a/" names "a"
        rest.remove_prefix(slash + 1);
    }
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
    clip->name = name;
    const AudioClip* raw = clip.get();
    s.clips[name] = std::move(clip);
    return raw;
}

bool Resources::ListedImageSize(const std::string& path, int& width, int& height) {
    Store& s = S();
    if (!s.manifestRead) ReadManifest();
    const auto it = s.sizes.find(path);
    if (it == s.sizes.end()) return false;
    width = it->second[0];
    height = it->second[1];
    return true;
}

void Resources::Clear() {
    S().sprites.clear();
    S().clips.clear();
    S().slices.clear();
    S().sizes.clear();
    S().manifestRead = false;
}

}  // namespace arc
