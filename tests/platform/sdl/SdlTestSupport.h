#pragma once
// Shared by the SDL tests and benchmarks: a window on the test display, images on disk.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"

namespace arc::testing {

// The backend in a window of that size without vsync; null with `why` set when there is no
// display (the caller skips).
std::unique_ptr<SdlBackend> OpenTestWindow(int width, int height, std::string& why,
                                           SdlOptions::Drawing drawing = SdlOptions::Drawing::Automatic);

// A fresh path in the temporary folder, unique to this process.
std::string TempPath(const std::string& name);

// Writes RGBA pixels (4 bytes each) as a PNG; the path on success, empty otherwise.
std::string WritePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel packed as 0xRRGGBB.
    uint32_t Rgb(int x, int y) const;
};
// Reads a PNG back; an empty image when it cannot.
Image ReadPng(const std::string& path);

}  // namespace arc::testing
