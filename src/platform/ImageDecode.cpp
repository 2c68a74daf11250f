#include "platform/ImageDecode.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <stb/stb_image.h>

#include "platform/Storage.h"

namespace arc {

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> TABLE = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = TABLE[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Bit depths the format allows for each colour type.
bool ValidDepth(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

std::string CheckHeader(const uint8_t* body, uint32_t length, ImageSize& out) {
    if (length != 13) return "a header of the wrong size";
    const uint32_t width = Be32(body);
    const uint32_t height = Be32(body + 4);
    if (width == 0 || height == 0) return "no pixels";
    if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        static_cast<int64_t>(width) * static_cast<int64_t>(height) > MAX_IMAGE_PIXELS)
        return std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the game draws";
    if (!ValidDepth(body[9], body[8])) return "an unknown colour type or bit depth";
    if (body[10] != 0 || body[11] != 0 || body[12] > 1) return "an unknown compression, filter or interlace method";
    out = ImageSize{static_cast<int>(width), static_cast<int>(height)};
    return "";
}

std::optional<std::string> ReadCapped(const std::string& path, std::string& error) {
    return Storage::ReadAll(path, MAX_IMAGE_FILE_BYTES, &error);
}

}  // namespace

std::string CheckPng(const uint8_t* data, size_t size, ImageSize* imageSize) {
    if (size < sizeof(SIGNATURE) || std::memcmp(data, SIGNATURE, sizeof(SIGNATURE)) != 0) return "not a PNG file";
    if (size > MAX_IMAGE_FILE_BYTES) return "too large for an image";
    ImageSize header;
    bool haveHeader = false, haveData = false, dataEnded = false;
    for (size_t at = sizeof(SIGNATURE);;) {
        if (size - at < 12) return "cut short";
        const uint32_t length = Be32(data + at);
        const uint8_t* type = data + at + 4;
        if (length > size - at - 12) return "a chunk runs past the end of the file";
        const uint8_t* body = type + 4;
        if (Crc32(type, length + 4) != Be32(body + length)) return "a damaged chunk";
        at += 12 + length;
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        if (haveHeader == isHeader) return isHeader ? "a second header" : "no header first";
        if (isHeader) {
            if (std::string why = CheckHeader(body, length, header); !why.empty()) return why;
            haveHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length == 0) return "an empty image data chunk";
            if (dataEnded) return "image data in pieces apart";
            haveData = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            if (!haveData) return "no image data";
            break;
        } else if (haveData) {
            dataEnded = true;
        }
    }
    if (imageSize) *imageSize = header;
    return "";
}

DecodedImage DecodePng(const uint8_t* data, size_t size) {
    DecodedImage out;
    ImageSize header;
    out.error = CheckPng(data, size, &header);
    if (!out.error.empty()) return out;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        out.error = stbi_failure_reason();
        return out;
    }
    if (w != header.width || h != header.height) {
        stbi_image_free(pixels);
        out.error = "the decoder read other dimensions than the header gives";
        return out;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}

DecodedImage DecodeImageFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> bytes = ReadCapped(path, error);
    if (!bytes) {
        DecodedImage out;
        out.error = error;
        return out;
    }
    return DecodePng(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

std::string ReadImageSize(const std::string& path, ImageSize& size) {
    // The signature and the header chunk, which comes first: 33 bytes (read without a stream:
    // a headless race asks this of every image its scenes name).
    uint8_t start[33] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot read " + path;
    size_t got = 0;
    while (got < sizeof(start)) {
        const ssize_t n = ::read(fd, start + got, sizeof(start) - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got < sizeof(start)) return "cannot read " + path;
    if (std::memcmp(start, SIGNATURE, sizeof(SIGNATURE)) != 0) return "not a PNG file";
    if (Be32(start + 8) != 13 || std::memcmp(start + 12, "IHDR", 4) != 0) return "no header first";
    if (Crc32(start + 12, 17) != Be32(start + 29)) return "a damaged chunk";
    return CheckHeader(start + 16, 13, size);
}

}  // namespace arc
