#include "SdlTestSupport.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>

#include "TestDisplay.h"

namespace arc::testing {

std::unique_ptr<SdlBackend> OpenTestWindow(int width, int height, std::string& why, SdlOptions::Drawing drawing) {
    if (!EnsureTestDisplay(why)) return nullptr;
    SdlOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.drawing = drawing;
    std::string error;
    auto backend = SdlBackend::Create(options, error);
    if (!backend) why = "no window could be opened: " + error;
    return backend;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("arc-sdl-" + std::to_string(getpid()) + "-" + name)).string();
}

std::string WritePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    const std::string path = TempPath(name);
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) ? path : std::string();
}

uint32_t Image::Rgb(int x, int y) const {
    // Row times width plus column, 4 bytes per pixel. There is no range check, so callers must
    // stay inside the image.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

Image ReadPng(const std::string& path) {
    Image image;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file stores.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    image.rgba.assign(data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace arc::testing
