// Image files are checked before the decoder sees them: what a file claims (chunk lengths,
// dimensions) must fit what it holds and what the game draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ImageDecode.h"

namespace arc {
namespace {

void Be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t Crc(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// A chunk with its right checksum, or a stated length other than the body's.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body, int64_t statedLength = -1) {
    Be32(png, static_cast<uint32_t>(statedLength < 0 ? static_cast<int64_t>(body.size()) : statedLength));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    Be32(png, Crc(png, start));
}

std::vector<uint8_t> Header(uint32_t width, uint32_t height) {
    std::vector<uint8_t> h;
    Be32(h, width);
    Be32(h, height);
    h.insert(h.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    return h;
}

// A 1x1 red pixel: the zlib stream of the filter byte 0 and RGBA ff 00 00 ff.
const std::vector<uint8_t> ONE_PIXEL = {0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff};

enum class Flaw { None, HugeChunkClaim, EmptyImageChunk, HugeDimensions, NoHeaderFirst, DamagedChecksum, CutShort };

std::vector<uint8_t> Png(Flaw flaw) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (flaw == Flaw::NoHeaderFirst) Chunk(png, "tEXt", {'a', 0, 'b'});
    Chunk(png, "IHDR", flaw == Flaw::HugeDimensions ? Header(30000, 30000) : Header(1, 1));
    if (flaw == Flaw::HugeChunkClaim) Chunk(png, "IDAT", std::vector<uint8_t>(1500, 'x'), 1500000000);
    if (flaw == Flaw::EmptyImageChunk) Chunk(png, "IDAT", {});
    Chunk(png, "IDAT", ONE_PIXEL);
    Chunk(png, "IEND", {});
    if (flaw == Flaw::DamagedChecksum) png[png.size() - 20] ^= 0x40;
    if (flaw == Flaw::CutShort) png.resize(png.size() - 6);
    return png;
}

TEST(ImageDecode, AGoodImageDecodesToItsPixels) {
    const std::vector<uint8_t> png = Png(Flaw::None);
    const DecodedImage image = DecodePng(png.data(), png.size());
    ASSERT_TRUE(image.Ok()) << image.error;
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{0xff, 0, 0, 0xff}));
}

TEST(ImageDecode, WhatAFileClaimsBeyondWhatItHoldsIsRefusedBeforeDecoding) {
    const struct {
        Flaw flaw;
        const char* why;
    } cases[] = {
        {Flaw::HugeChunkClaim, "a chunk runs past the end of the file"},
        {Flaw::EmptyImageChunk, "an empty image data chunk"},
        {Flaw::HugeDimensions, "30000 x 30000 pixels is larger than the game draws"},
        {Flaw::NoHeaderFirst, "no header first"},
        {Flaw::DamagedChecksum, "a damaged chunk"},
        {Flaw::CutShort, "cut short"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> png = Png(c.flaw);
        const DecodedImage image = DecodePng(png.data(), png.size());
        EXPECT_EQ(image.error, c.why);
        EXPECT_TRUE(image.rgba.empty());
    }
}

}  // namespace
}  // namespace arc
