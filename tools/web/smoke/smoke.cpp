// Browser toolchain probe: one page that touches every library the game links in its browser
// build (SDL2 with its renderer, SDL2_ttf, Box2D, libxml2, OpenAL, stb_image_write and IndexedDB
// storage) and reports what it saw in the page's global `arcSmoke`, where
// tools/web/browser-test/smoke-test.mjs reads it.
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <libxml/xmlreader.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace arc {
namespace {

constexpr int CANVAS_WIDTH = 1080;
constexpr int CANVAS_HEIGHT = 1920;
constexpr const char* FONT_FILE = "/fonts/DejaVuSans.ttf";
constexpr const char* VISITS_FILE = "/persist/visits.txt";

// clang-format off
EM_JS(void, ReportNumber, (const char* key, double value), {
  (window.arcSmoke = window.arcSmoke || {})[UTF8ToString(key)] = value;
});
EM_JS(void, ReportText, (const char* key, const char* value), {
  (window.arcSmoke = window.arcSmoke || {})[UTF8ToString(key)] = UTF8ToString(value);
});
EM_JS(double, PageMilliseconds, (), { return performance.now(); });
// The audio context behind emscripten's OpenAL, as the page sees it.
EM_JS(void, ReportAudioState, (), {
  window.arcSmoke.audioState = AL.currentCtx ? AL.currentCtx.audioCtx.state : "none";
});
// clang-format on

struct Audio {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint buffer = 0;
    ALuint source = 0;
};

struct Smoke {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    SDL_Texture* title = nullptr;
    Audio audio;
    int frames = 0;
    int fingerDowns = 0;
    int mouseDowns = 0;
    bool storageLoaded = false;
    bool announcedReady = false;
};

Smoke smoke;

struct ContactCounter : b2ContactListener {
    int begun = 0;
    void BeginContact(b2Contact*) override { ++begun; }
};

// A box dropped on the ground must come to rest on it, having touched it.
void ProbePhysics() {
    b2World world(b2Vec2(0.0f, -10.0f));
    ContactCounter contacts;
    world.SetContactListener(&contacts);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(50.0f, 1.0f);
    ground->CreateFixture(&groundShape, 0.0f);
    b2BodyDef boxDef;
    boxDef.type = b2_dynamicBody;
    boxDef.position.Set(0.0f, 4.0f);
    b2Body* box = world.CreateBody(&boxDef);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&boxShape, 1.0f);
    for (int step = 0; step < 120; ++step) world.Step(1.0f / 60.0f, 8, 3);
    ReportNumber("boxY", box->GetPosition().y);
    ReportNumber("contacts", contacts.begun);
}

// Forward-only reading, the way the game reads its catalogues; names carry non-ASCII text.
void ProbeXml() {
    const std::string xml =
        "<courses><course id='1' name='Hairpin'/><course id='2' name='\xc3\x85sa'/></courses>";
    xmlTextReaderPtr reader =
        xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), "courses.xml", nullptr, 0);
    int courses = 0;
    std::string names;
    while (reader != nullptr && xmlTextReaderRead(reader) == 1) {
        const auto* name = reinterpret_cast<const char*>(xmlTextReaderConstName(reader));
        const bool element = xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT;
        if (!element || std::string(name) != "course") continue;
        ++courses;
        xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>("name"));
        names += (names.empty() ? "" : ",") + std::string(reinterpret_cast<const char*>(value));
        xmlFree(value);
    }
    xmlFreeTextReader(reader);
    ReportNumber("xmlCourses", courses);
    ReportText("xmlNames", names.c_str());
}

// A short tone ready to play on the first touch; the device opens before any gesture, but the
// browser keeps its audio suspended until one.
void OpenAudio(Audio& audio) {
    audio.device = alcOpenDevice(nullptr);
    if (audio.device != nullptr) audio.context = alcCreateContext(audio.device, nullptr);
    ReportNumber("audioDevice", audio.context != nullptr ? 1 : 0);
    if (audio.context == nullptr) return;
    alcMakeContextCurrent(audio.context);
    constexpr int RATE = 44100;
    std::vector<int16_t> samples(RATE / 4);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * std::numbers::pi * 660.0 * i / RATE));
    alGenBuffers(1, &audio.buffer);
    alBufferData(audio.buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), RATE);
    alGenSources(1, &audio.source);
    alSourcei(audio.source, AL_BUFFER, static_cast<ALint>(audio.buffer));
}

void PlayTone(const Audio& audio) {
    if (audio.context == nullptr) return;
    alSourcePlay(audio.source);
    ALint state = 0;
    alGetSourcei(audio.source, AL_SOURCE_STATE, &state);
    ReportNumber("tonePlaying", state == AL_PLAYING ? 1 : 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void SmokeStorageSaved(int ok) { ReportNumber("persisted", ok); }

// Counts page visits in IndexedDB: the previous count is read back after a reload.
extern "C" EMSCRIPTEN_KEEPALIVE void SmokeStorageLoaded(int ok) {
    int visits = 0;
    std::ifstream(VISITS_FILE) >> visits;
    ReportNumber("storageLoaded", ok);
    ReportNumber("visitsBefore", visits);
    std::ofstream(VISITS_FILE) << visits + 1 << '\n';
    EM_ASM(FS.syncfs(false, function(error) { _SmokeStorageSaved(error ? 0 : 1); }););
    smoke.storageLoaded = true;
}

void MountStorage() {
    EM_ASM(FS.mkdir("/persist"); FS.mount(IDBFS, {}, "/persist");
           FS.syncfs(true, function(error) { _SmokeStorageLoaded(error ? 0 : 1); }););
}

SDL_Texture* RenderText(SDL_Renderer* renderer, TTF_Font* font, const char* text) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

bool OpenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) return false;
    // The page's CSS gives the canvas its size; a resizable window follows it in device pixels.
    smoke.window = SDL_CreateWindow("Arc Rally", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    CANVAS_WIDTH / 2, CANVAS_HEIGHT / 2,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (smoke.window == nullptr) return false;
    smoke.renderer =
        SDL_CreateRenderer(smoke.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (smoke.renderer == nullptr) return false;
    SDL_RenderSetLogicalSize(smoke.renderer, CANVAS_WIDTH, CANVAS_HEIGHT);
    smoke.font = TTF_OpenFont(FONT_FILE, 96);
    ReportNumber("fontLoaded", smoke.font != nullptr ? 1 : 0);
    if (smoke.font != nullptr)
        smoke.title = RenderText(smoke.renderer, smoke.font, "Arc Rally \xc3\xa5\xc3\xa4\xc3\xb6");
    return true;
}

void FillRect(int x, int y, int w, int h, SDL_Color colour) {
    SDL_SetRenderDrawColor(smoke.renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(smoke.renderer, &rect);
}

void DrawScene() {
    SDL_SetRenderDrawColor(smoke.renderer, 11, 20, 40, 255);
    SDL_RenderClear(smoke.renderer);
    FillRect(90, 200, 900, 120, SDL_Color{255, 213, 79, 255});
    FillRect(140, 500, 800, 1100, SDL_Color{58, 63, 71, 255});
    const int carY = 1400 - (smoke.frames * 8) % 900;
    FillRect(490, carY, 100, 170, SDL_Color{211, 47, 47, 255});
    const int taps = smoke.fingerDowns + smoke.mouseDowns;
    FillRect(90, 1700, 60 + 80 * (taps % 10), 60, SDL_Color{46, 125, 50, 255});
    if (smoke.title != nullptr) {
        int w = 0, h = 0;
        SDL_QueryTexture(smoke.title, nullptr, nullptr, &w, &h);
        const SDL_Rect where{(CANVAS_WIDTH - w) / 2, 360, w, h};
        SDL_RenderCopy(smoke.renderer, smoke.title, nullptr, &where);
    }
}

// Reads a frame back before it is presented (WebGL clears it afterwards), checks a pixel of the
// yellow bar and encodes the frame as PNG in memory. Done on the second frame, so that the time
// to the first frame is the program's own.
void ProbeFrameCapture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(smoke.renderer, &w, &h);
    ReportNumber("outputWidth", w);
    ReportNumber("outputHeight", h);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(smoke.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) != 0)
        return;
    const size_t at = (static_cast<size_t>(h) * 260 / CANVAS_HEIGHT * w + static_cast<size_t>(w) / 2) * 4;
    ReportNumber("barPixel", (rgba[at] << 16) | (rgba[at + 1] << 8) | rgba[at + 2]);
    std::vector<uint8_t> png;
    auto append = [](void* out, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        auto* into = static_cast<std::vector<uint8_t>*>(out);
        into->insert(into->end(), bytes, bytes + size);
    };
    stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4);
    ReportNumber("pngBytes", static_cast<double>(png.size()));
}

void HandleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const bool touch = event.type == SDL_FINGERDOWN;
        // SDL also reports each touch as a mouse click from SDL_TOUCH_MOUSEID; count it once.
        const bool click = event.type == SDL_MOUSEBUTTONDOWN && event.button.which != SDL_TOUCH_MOUSEID;
        if (!touch && !click) continue;
        if (smoke.fingerDowns + smoke.mouseDowns == 0) PlayTone(smoke.audio);
        (touch ? smoke.fingerDowns : smoke.mouseDowns) += 1;
        ReportNumber("fingerDowns", smoke.fingerDowns);
        ReportNumber("mouseDowns", smoke.mouseDowns);
    }
}

void RunOneFrame() {
    HandleEvents();
    DrawScene();
    if (smoke.frames == 1) ProbeFrameCapture();
    SDL_RenderPresent(smoke.renderer);
    if (smoke.frames == 0) ReportNumber("firstFrameMs", PageMilliseconds());
    if (smoke.frames % 10 == 0) ReportAudioState();
    ++smoke.frames;
    ReportNumber("frames", smoke.frames);
    if (smoke.storageLoaded && smoke.frames >= 2 && !smoke.announcedReady) {
        smoke.announcedReady = true;
        ReportNumber("ready", 1);
        std::puts("arc-smoke: ready");
    }
}

}  // namespace
}  // namespace arc

int main() {
    using namespace arc;
    ReportNumber("started", PageMilliseconds());
    MountStorage();
    ProbePhysics();
    ProbeXml();
    OpenAudio(smoke.audio);
    if (!OpenWindow()) {
        ReportText("error", SDL_GetError());
        std::printf("arc-smoke: error %s\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop(RunOneFrame, 0, 1);
    return 0;
}
