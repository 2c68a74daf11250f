#include "platform/CommandLine.h"

#include <cstdlib>
#include <cstring>

namespace arc {

namespace {
// Accepts decimal text from 0 to 100000000 and needs all of it to be used, so "12x" and "-1" fail.
// On failure out keeps its old value.
bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Text too long for a long needs no errno test, because strtol then returns the largest long,
    // which is above the limit. The limit also keeps the cast to int exact.
    if (!*text || *end || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

const char* CommandLine::HelpText() {
    return "Usage: arcrally [options]\n"
           "       arcrally save print|check|default FILE\n"
           "       arcrally replay FILE...\n"
           "\n"
           "Options:\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --scene NAME         start on that scene (e.g. UiLayoutTest)\n"
           "  --course NAME        start a challenge race on that course (e.g. \"Palm Island 1\")\n"
           "  --headless           run without a window or sound\n"
           "  --frames N           stop after N frames\n"
           "  --screenshot FILE    write the last frame to FILE (PNG)\n"
           "  --data-dir DIR       keep the save file in DIR\n"
           "  --config-dir DIR     keep the preferences in DIR\n"
           "  --server URL         use the online services of arcrally-server at URL\n"
           "  --size WxH           window size in pixels (default 540x960)\n"
           "  --fullscreen         start in full screen\n"
           "  --drawing gpu|software  draw with the graphics card (OpenGL) or SDL's software\n"
           "                       renderer (default: software when the display has no card)\n"
           "  --mute               no sound\n"
           "  --frame-stats        log the count of frames shown, once a second\n"
           "  --debug              show the debug buttons (title screen)\n";
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine c;
    auto value = [&](int& i, const char* option) -> const char* {
        if (i + 1 >= argc) {
            c.error = std::string(option) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc && c.error.empty(); ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) c.help = true;
        else if (!std::strcmp(a, "--version")) c.version = true;
        else if (!std::strcmp(a, "--headless")) c.headless = true;
        else if (!std::strcmp(a, "--fullscreen")) c.fullscreen = true;
        else if (!std::strcmp(a, "--mute")) c.mute = true;
        else if (!std::strcmp(a, "--frame-stats")) c.frameStats = true;
        else if (!std::strcmp(a, "--debug")) c.debug = true;
        else if (!std::strcmp(a, "--scene")) { if (const char* v = value(i, a)) c.scene = v; }
        else if (!std::strcmp(a, "--course")) { if (const char* v = value(i, a)) c.course = v; }
        else if (!std::strcmp(a, "--screenshot")) { if (const char* v = value(i, a)) c.screenshot = v; }
        else if (!std::strcmp(a, "--data-dir")) { if (const char* v = value(i, a)) c.dataDir = v; }
        else if (!std::strcmp(a, "--config-dir")) { if (const char* v = value(i, a)) c.configDir = v; }
        else if (!std::strcmp(a, "--server")) { if (const char* v = value(i, a)) c.server = v; }
        else if (!std::strcmp(a, "--drawing")) {
            if (const char* v = value(i, a)) {
                c.drawing = v;
                if (c.drawing != "gpu" && c.drawing != "software") c.error = "--drawing needs gpu or software";
            }
        }
        else if (!std::strcmp(a, "--frames")) {
            if (const char* v = value(i, a); v && !ParseInt(v, c.frames)) c.error = "--frames needs a whole number";
        } else if (!std::strcmp(a, "--size")) {
            const char* v = value(i, a);
            const char* x = v ? std::strchr(v, 'x') : nullptr;
            if (v && (!x || !ParseInt(std::string(v, x).c_str(), c.width) || !ParseInt(x + 1, c.height) || c.width < 64 || c.height < 64))
                c.error = "--size needs WIDTHxHEIGHT, e.g. 540x960";
        } else if (a[0] == '-' && a[1] == '-') {
            c.error = std::string("unknown option ") + a;
        } else {
            c.command.emplace_back(a);
        }
    }
    return c;
}

}  // namespace arc
