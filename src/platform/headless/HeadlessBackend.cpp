#include "platform/headless/HeadlessBackend.h"

#include "platform/ImageDecode.h"
#include "platform/Resources.h"

#include "platform/Text.h"

namespace arc {

TextureInfo HeadlessRenderer::LoadTexture(const std::string& path) {
    // No pixels here: the build's manifest has the size of each of its images, so only an image
    // it does not list is opened (its header alone).
    int width = 0, height = 0;
    if (Resources::ListedImageSize(path, width, height)) return TextureInfo{nextTexture++, width, height};
    ImageSize size;
    if (!ReadImageSize(path, size).empty()) return {};
    return TextureInfo{nextTexture++, size.width, size.height};
}

TextureInfo HeadlessRenderer::RenderTextLine(std::string_view utf8, int pixelSize, int outlinePixels) {
    // Five characters at size 20 with an outline of 2 give 60 + 4 by 23 + 4 pixels.
    const int w = static_cast<int>(MeasureText(utf8, pixelSize)) + 2 * outlinePixels;
    const int h = static_cast<int>(LineHeight(pixelSize)) + 2 * outlinePixels;
    return TextureInfo{nextTexture++, w, h};
}

// Fixed metrics close to DejaVu Sans, so layout in tests behaves like the real thing.
float HeadlessRenderer::MeasureText(std::string_view utf8, int pixelSize) {
    return static_cast<float>(Utf8Length(utf8)) * 0.6f * static_cast<float>(pixelSize);
}

float HeadlessRenderer::LineHeight(int pixelSize) { return 1.17f * static_cast<float>(pixelSize); }

bool HeadlessBackend::PollEvents(InputState& input) {
    input.SetTouchSupported(touchSupported);
    std::vector<std::function<void(InputState&)>> now;
    // Taking the script out first lets an event queue another one, which then waits for the next
    // poll.
    now.swap(script);
    for (auto& event : now) event(input);
    return !quit;
}

void HeadlessBackend::PaceFrame(int targetFrameRate) {
    clock += 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
}

bool HeadlessBackend::OpenUrl(const std::string& url) {
    openedUrls.push_back(url);
    return true;
}

}  // namespace arc
