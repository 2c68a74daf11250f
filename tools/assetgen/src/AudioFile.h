#pragma once
// Reading and writing the game's audio files: 16-bit PCM WAV, and OGG Vorbis for reading back
// (decoded by stb_vorbis, the decoder the game itself uses).

#include <string>
#include <vector>

namespace arc::assetgen {

struct AudioData {
    std::vector<float> samples;  // mono, [-1, 1]; several channels are averaged
    int sampleRate = 0;
    int channels = 0;
};

// Writes mono 16-bit PCM; throws std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

// Reads a .wav or .ogg file by its extension; throws std::runtime_error on an unreadable file.
AudioData ReadAudio(const std::string& path);

}  // namespace arc::assetgen
