#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "SoundFiles.h"
#include "platform/AudioDecode.h"

namespace arc {
namespace {

DecodedAudio Decode(const std::vector<uint8_t>& bytes) { return DecodeAudio(bytes.data(), bytes.size()); }
SoundInfo Info(const std::vector<uint8_t>& bytes) { return ReadSoundInfo(bytes.data(), bytes.size()); }

// The headers alone tell what decoding the whole file gives.
void ExpectInfoOf(const std::vector<uint8_t>& bytes, const DecodedAudio& sound) {
    const SoundInfo info = Info(bytes);
    ASSERT_TRUE(info.Ok()) << info.error;
    EXPECT_EQ(info.channels, sound.channels);
    EXPECT_EQ(info.frequency, sound.frequency);
    EXPECT_EQ(info.frames, sound.Frames());
}

// Overwrites four bytes, lowest first as WAV stores them: 40 becomes 28 00 00 00 in hex. It
// doesn't grow the vector, so at + 3 must lie inside it.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// How alike two sounds are: 1 for the same wave, 0 for unrelated ones.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    // A dot product divided by both lengths, over the shorter sound, so loudness drops out: a wave
    // and its double still give 1, and a wave and its inverse give -1.
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    // Silence has no length to divide by and counts as unrelated.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The Ogg test borrows this type too and leaves bits unused.
struct WavCase {
    int channels;
    int frequency;
    int bits;
};

class WavDecodeTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecodeTest, APcmFileDecodesToItsSamples) {
    const WavCase c = GetParam();
    const std::vector<int16_t> tone = test::Tone(1000, c.channels, c.frequency, 440);
    const std::vector<uint8_t> file = test::WavBytes(tone, c.channels, c.frequency, c.bits);
    const DecodedAudio sound = Decode(file);
    ASSERT_TRUE(sound.Ok()) << sound.error;
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.frequency, c.frequency);
    ASSERT_EQ(sound.Frames(), 1000);
    ExpectInfoOf(file, sound);
    const int tolerance = c.bits == 8 ? 256 : 0;
    for (size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(sound.samples[i], tone[i], tolerance) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Formats, WavDecodeTest,
                         ::testing::Values(WavCase{1, 22050, 16}, WavCase{2, 44100, 16}, WavCase{1, 8000, 8},
                                           WavCase{2, 48000, 8}));

TEST(WavDecode, OtherChunksPaddingAndTheExtensibleHeaderAreUnderstood) {
    const std::vector<int16_t> tone = test::Tone(10, 2, 44100, 440);
    std::vector<uint8_t> bytes = test::WavBytes(tone, 2, 44100);
    // An odd-sized "LIST" chunk (with its pad byte) before the format, as editors write them.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 12, std::begin(list), std::end(list));
    // The format as WAVE_FORMAT_EXTENSIBLE: 40 bytes, the PCM code in its sub-format.
    const size_t fmt = 12 + sizeof list;
    Put32(bytes, fmt + 4, 40);
    bytes[fmt + 8] = 0xFE;
    bytes[fmt + 9] = 0xFF;
    const uint8_t extension[24] = {22, 0, 16, 0, 3, 0, 0, 0, 1, 0};
    bytes.insert(bytes.begin() + static_cast<long>(fmt + 24), std::begin(extension), std::end(extension));
    const DecodedAudio sound = Decode(bytes);
    ASSERT_TRUE(sound.Ok()) << sound.error;
    EXPECT_EQ(sound.samples, tone);
    ExpectInfoOf(bytes, sound);
}

// One way to spoil a good file: spoil edits the bytes in place, and the error must contain the
// expected words.
struct BadCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* expected;  // a part of the error
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadWavTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWavTest, ABrokenFileGivesAnErrorAndNoSound) {
    std::vector<uint8_t> bytes = test::WavBytes(test::Tone(1000, 1, 22050, 440), 1, 22050);
    GetParam().spoil(bytes);
    const DecodedAudio sound = Decode(bytes);
    EXPECT_FALSE(sound.Ok());
    EXPECT_TRUE(sound.samples.empty());
    EXPECT_NE(sound.error.find(GetParam().expected), std::string::npos) << sound.error;
    EXPECT_EQ(Info(bytes).error, sound.error) << "the headers already say it";
}

// Offsets in the canonical file: the format chunk's size at 16, its fields from 20, "data" at 36.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWavTest,
    ::testing::Values(BadCase{"empty", [](auto& b) { b.clear(); }, "neither"},
                      BadCase{"cut inside the header", [](auto& b) { b.resize(10); }, "not a WAV"},
                      BadCase{"cut inside the samples", [](auto& b) { b.resize(b.size() - 100); }, "cut short"},
                      BadCase{"a data size of 2 GB", [](auto& b) { Put32(b, 40, 0x7ffffff0); }, "cut short"},
                      BadCase{"a format size of 4 GB", [](auto& b) { Put32(b, 16, 0xffffffff); }, "past the end"},
                      BadCase{"a format block too short",
                              [](auto& b) {
                                  // Leaves 4 of the 16 format bytes and, with the size set to
                                  // match, keeps the chunks in step. The shortness of the block is
                                  // then the one thing wrong.
                                  b.erase(b.begin() + 24, b.begin() + 36);
                                  Put32(b, 16, 4);
                              },
                              "too short"},
                      BadCase{"not WAVE", [](auto& b) { b[11] = 'X'; }, "not a WAV"},
                      BadCase{"floating point samples", [](auto& b) { b[20] = 3; }, "not integer PCM"},
                      BadCase{"24-bit samples", [](auto& b) { b[34] = 24; }, "24-bit"},
                      BadCase{"six channels", [](auto& b) { b[22] = 6; }, "6 channels"},
                      BadCase{"a sample rate of 0", [](auto& b) { Put32(b, 24, 0); }, "sample rate"},
                      BadCase{"a wrong block size", [](auto& b) { b[32] = 3; }, "block size"},
                      BadCase{"no sound data", [](auto& b) { b.resize(36); }, "no sound data"},
                      BadCase{"an empty data chunk",
                              [](auto& b) {
                                  Put32(b, 40, 0);
                                  // Ends the file right after the data chunk's header. The chunk
                                  // is there and agrees with its size of 0, unlike the case above,
                                  // which has no data chunk at all.
                                  b.resize(44);
                              },
                              "no sound data"}));

class OggDecodeTest : public ::testing::Test {
protected:
    // A tone encoded by oggenc; empty (and the test skipped) without it.
    std::vector<uint8_t> EncodedTone(const std::vector<int16_t>& tone, int channels, int frequency) {
        // The names are fixed, so a second call in the same test replaces the files of the first.
        const std::string wav = folder.Path("tone.wav"), ogg = folder.Path("tone.ogg");
        test::WriteBytes(wav, test::WavBytes(tone, channels, frequency));
        if (!test::EncodeOgg(wav, ogg)) return {};
        return test::ReadBytes(ogg);
    }
    test::ScratchFolder folder;
};

TEST_F(OggDecodeTest, AVorbisFileDecodesToItsToneAtFullLength) {
    if (!test::CanEncodeOgg()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    for (const WavCase c : {WavCase{1, 22050, 16}, WavCase{2, 44100, 16}}) {
        const std::vector<int16_t> tone = test::Tone(c.frequency / 2, c.channels, c.frequency, 440);
        const std::vector<uint8_t> file = EncodedTone(tone, c.channels, c.frequency);
        const DecodedAudio sound = Decode(file);
        ASSERT_TRUE(sound.Ok()) << sound.error;
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.frequency, c.frequency);
        EXPECT_EQ(sound.Frames(), c.frequency / 2);
        EXPECT_GT(Correlation(sound.samples, tone), 0.95);
        ExpectInfoOf(file, sound);  // the length from the last page
    }
}

TEST_F(OggDecodeTest, ABrokenVorbisFileGivesAnErrorAndNoSound) {
    if (!test::CanEncodeOgg()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    const std::vector<uint8_t> good = EncodedTone(test::Tone(11025, 1, 22050, 440), 1, 22050);
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> cut(good.begin(), good.begin() + 60);
    std::vector<uint8_t> noVorbis = good;
    std::memcpy(noVorbis.data() + 29, "garbag", 6);  // the identification header's "vorbis"
    std::vector<uint8_t> garbage(4000, 0x5a);
    std::memcpy(garbage.data(), "OggS", 4);
    for (const auto* bytes : {&cut, &noVorbis, &garbage}) {
        const DecodedAudio sound = Decode(*bytes);
        EXPECT_FALSE(sound.Ok());
        EXPECT_TRUE(sound.samples.empty());
        EXPECT_FALSE(Info(*bytes).Ok()) << "the headers already say it";
    }
    // Damage in the page that gives the length is found at once.
    std::vector<uint8_t> end = good;
    end[end.size() - 10] ^= 0xff;
    EXPECT_FALSE(Info(end).Ok());
}

// A long file's length is read from its two ends alone, and is what decoding it gives; damage in
// the pages between is left to the decoder, and a file cut short is refused.
TEST_F(OggDecodeTest, ALongFilesLengthIsReadFromItsEnds) {
    if (!test::CanEncodeOgg()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    constexpr int FRAMES = 44100 * 16;
    std::vector<int16_t> chord = test::Tone(FRAMES, 2, 44100, 220.0, 0.25);
    const std::vector<int16_t> fifth = test::Tone(FRAMES, 2, 44100, 331.0, 0.2);
    for (size_t i = 0; i < chord.size(); ++i) chord[i] = static_cast<int16_t>(chord[i] + fifth[i] * ((i / 5000) % 3));
    const std::vector<uint8_t> file = EncodedTone(chord, 2, 44100);
    ASSERT_GT(file.size(), 90000u) << "long enough to be read by its ends";
    const std::string path = folder.Path("long.ogg");
    test::WriteBytes(path, file);
    const SoundInfo info = ReadSoundFileInfo(path);
    ASSERT_TRUE(info.Ok()) << info.error;
    EXPECT_TRUE(info.ogg);
    ExpectInfoOf(file, Decode(file));
    EXPECT_EQ(info.frames, FRAMES);
    EXPECT_EQ(info.channels, 2);

    std::vector<uint8_t> middle = file;
    middle[file.size() / 2] ^= 0xff;
    test::WriteBytes(path, middle);
    EXPECT_TRUE(ReadSoundFileInfo(path).Ok());
    EXPECT_FALSE(Decode(middle).Ok());
    test::WriteBytes(path, std::vector<uint8_t>(file.begin(), file.end() - 1000));
    EXPECT_FALSE(ReadSoundFileInfo(path).Ok());
    EXPECT_FALSE(ReadSoundFileInfo(folder.Path("missing.ogg")).Ok());
}

// Sanitizer builds make this the crash test: any bytes give a sound or an error, nothing else.
TEST_F(OggDecodeTest, SpoiledFilesNeverBreakTheReaders) {
    std::vector<std::vector<uint8_t>> originals = {test::WavBytes(test::Tone(2000, 2, 22050, 440), 2, 22050)};
    if (test::CanEncodeOgg()) originals.push_back(EncodedTone(test::Tone(11025, 2, 22050, 440), 2, 22050));
    std::mt19937 random(7);
    for (const std::vector<uint8_t>& original : originals) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = original;
            const int changes = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            if (round % 3 == 0) bytes.resize(random() % bytes.size());
            const SoundInfo info = Info(bytes);
            if (info.Ok()) {
                ASSERT_TRUE(info.channels == 1 || info.channels == 2);
                ASSERT_GT(info.frames, 0);
                ASSERT_LE(int64_t{info.frames}, int64_t{MAX_SOUND_SECONDS} * info.frequency);
            }
            const DecodedAudio sound = Decode(bytes);
            if (!sound.Ok()) continue;
            ASSERT_TRUE(sound.channels == 1 || sound.channels == 2);
            ASSERT_EQ(sound.samples.size(), static_cast<size_t>(sound.Frames() * sound.channels));
            ASSERT_TRUE(info.Ok()) << "what decodes passes the headers";
            if (!info.ogg) {
                ASSERT_EQ(info.frames, sound.Frames());
            }
        }
    }
}

TEST(AudioFileDecode, AMissingFileIsAnError) {
    EXPECT_FALSE(DecodeAudioFile("/nonexistent/sound.ogg").Ok());
}

}  // namespace
}  // namespace arc
