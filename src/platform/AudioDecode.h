#pragma once
// Sound files to 16-bit PCM: WAV (PCM, 8 or 16 bits) and OGG Vorbis, mono or stereo.
//
// The readers take any bytes: a file that is cut short, has a wrong header, claims sizes it does
// not hold, or uses an encoding we do not play gives a result with an error and no samples, never
// a crash. A sound longer than MAX_SOUND_SECONDS is refused rather than filling the memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace arc {

struct DecodedAudio {
    std::vector<int16_t> samples;  // interleaved, `channels` per sample frame
    int channels = 0;              // 1 or 2
    int frequency = 0;             // sample frames per second
    std::string error;             // empty when decoded

    bool Ok() const { return error.empty(); }
    int Frames() const { return channels > 0 ? static_cast<int>(samples.size() / static_cast<size_t>(channels)) : 0; }
};

constexpr int MAX_SOUND_SECONDS = 600;
constexpr int MIN_SOUND_FREQUENCY = 1000;
constexpr int MAX_SOUND_FREQUENCY = 192000;

// What a sound file holds, read from its headers without decoding a sample: a clip's length is
// known before it first plays. A WAV file's headers and chunks are checked as the decoder checks
// them; of an OGG file, the pages that carry its headers and the last page (whose position is
// the stream's length). A well-made file gives here exactly what decoding it gives; one that
// passes may still fail to decode (the pages between are checked only then).
struct SoundInfo {
    int channels = 0;   // 1 or 2
    int frequency = 0;  // sample frames per second
    int frames = 0;     // the whole sound's length
    bool ogg = false;   // OGG Vorbis (else WAV)
    std::string error;  // empty when the headers are sound

    bool Ok() const { return error.empty(); }
};
SoundInfo ReadSoundInfo(const uint8_t* data, size_t size);
// The same from a file, reading of a long OGG file only its two ends; a missing or unreadable
// file is an error like any other.
SoundInfo ReadSoundFileInfo(const std::string& path);

// Picks the reader by the file's first bytes ("RIFF" or "OggS").
DecodedAudio DecodeAudio(const uint8_t* data, size_t size);
DecodedAudio DecodeWav(const uint8_t* data, size_t size);
DecodedAudio DecodeOgg(const uint8_t* data, size_t size);
// Reads and decodes a file; a missing or unreadable file is an error like any other.
DecodedAudio DecodeAudioFile(const std::string& path);

// Reads a whole file into memory (an error when it is missing, unreadable or too large).
std::string ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes);

// An OGG Vorbis stream decoded a piece at a time from its compressed bytes (long music is played
// this way instead of decoded whole). The bytes are the caller's and must outlive the reader;
// they pass the same checks as DecodeOgg before the decoder sees them.
class OggReader {
public:
    // Null, with the reason, when the bytes are not a sound we play.
    static std::unique_ptr<OggReader> Open(const uint8_t* data, size_t size, std::string& error);
    ~OggReader();
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;

    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    int Frames() const { return frames; }  // the stream's length in sample frames
    // Decodes up to maxFrames sample frames into out (interleaved); the number read, 0 at the end.
    int Read(int16_t* out, int maxFrames);
    // Goes to that sample frame; false when the stream cannot.
    bool Seek(int frame);

private:
    OggReader() = default;
    struct Decoder;
    std::unique_ptr<Decoder> decoder;
    int channels = 0;
    int frequency = 0;
    int frames = 0;
};

}  // namespace arc
