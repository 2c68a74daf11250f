#pragma once
// Image files (PNG) checked before the decoder sees them. The stb decoder trusts the sizes a file
// claims: a chunk claiming gigabytes makes it allocate them, an empty image chunk or dimensions
// past what it can address lead it into undefined behaviour. So a file is read only up to
// MAX_IMAGE_FILE_BYTES, and its chunk structure (lengths inside the file, checksums, the header
// first, image data present and not empty, the end marker) and its dimensions are checked first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace arc {

constexpr size_t MAX_IMAGE_FILE_BYTES = size_t{64} << 20;
constexpr int MAX_IMAGE_SIDE = 8192;
constexpr int64_t MAX_IMAGE_PIXELS = int64_t{1} << 25;  // 32 million: 128 MB of RGBA

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Empty when the bytes are a PNG the decoder may be given; else what is wrong. `size` gets the
// dimensions from the header.
std::string CheckPng(const uint8_t* data, size_t size, ImageSize* imageSize = nullptr);

struct DecodedImage {
    std::vector<uint8_t> rgba;  // width * height pixels, 4 bytes each, top row first
    int width = 0;
    int height = 0;
    std::string error;  // empty when decoded

    bool Ok() const { return error.empty(); }
};

DecodedImage DecodePng(const uint8_t* data, size_t size);
// Reads (up to the limit) and decodes a file; a missing file is an error like any other.
DecodedImage DecodeImageFile(const std::string& path);
// The dimensions of an image file from its header alone (checked the same way), without reading
// the rest of the file.
std::string ReadImageSize(const std::string& path, ImageSize& size);

}  // namespace arc
