#pragma once
// Sound files made by the tests themselves: tones as 16-bit samples, WAV bytes written by hand,
// and OGG files encoded from them with oggenc when it is installed.
#include <cstdint>
#include <string>
#include <vector>

namespace arc::test {

// A sine tone, interleaved; every channel carries the same wave.
std::vector<int16_t> Tone(int frames, int channels, int frequency, double hertz, double amplitude = 0.5);
// A canonical PCM WAV file: RIFF header, "fmt " and "data" chunks.
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int channels, int frequency, int bits = 16);

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
bool CanEncodeOgg();
// Encodes a WAV file to OGG Vorbis; false when oggenc is missing or fails.
bool EncodeOgg(const std::string& wavPath, const std::string& oggPath, int quality = 3);

}  // namespace arc::test
