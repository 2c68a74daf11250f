/*
 * Reads WAV and OGG files into mono float samples and writes mono 16-bit WAV files. ReadAudio()
 * picks the reader by the file name, and both readers hand 16-bit samples to FromShorts(), which
 * mixes the channels. The result therefore has one sample per frame, while its channel count is
 * still that of the file. Failures are thrown as std::runtime_error with the path in front.
 */
#include "AudioFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb/stb_vorbis.h>

namespace arc::assetgen {
namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Each byte goes through unsigned char, because a negative char would fill the upper bits with
// ones. The bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t GetLittleEndian(const std::string& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    return value;
}

// Averages the channels of each frame: a stereo pair of 16384 and 0 becomes 8192 / 32768 = 0.25.
AudioData FromShorts(const short* data, std::size_t frames, int channels, int sampleRate) {
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    audio.samples.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c) sum += data[f * channels + c];
        audio.samples[f] = static_cast<float>(sum / channels / 32768.0);
    }
    return audio;
}

AudioData ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error(path + ": not a RIFF WAVE file");
    int channels = 0, rate = 0, bits = 0;
    // Walks the chunks after the 12-byte file header. A "data" chunk ahead of "fmt " is refused,
    // since bits is still 0 then.
    for (std::size_t at = 12; at + 8 <= data.size();) {
        const std::string id = data.substr(at, 4);
        const std::size_t size = GetLittleEndian(data, at + 4, 4);
        if (id == "fmt " && size >= 16) {
            channels = static_cast<int>(GetLittleEndian(data, at + 10, 2));
            rate = static_cast<int>(GetLittleEndian(data, at + 12, 4));
            bits = static_cast<int>(GetLittleEndian(data, at + 22, 2));
        } else if (id == "data") {
            if (bits != 16 || channels < 1) throw std::runtime_error(path + ": expected 16-bit PCM");
            // The stated size may exceed what the file holds, as in a cut-off file, so only the
            // bytes present are taken. An odd last byte and an incomplete last frame are dropped.
            const std::size_t available = std::min(size, data.size() - at - 8);
            std::vector<short> shorts(available / 2);
            std::memcpy(shorts.data(), data.data() + at + 8, shorts.size() * 2);
            return FromShorts(shorts.data(), shorts.size() / static_cast<std::size_t>(channels), channels, rate);
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

AudioData ReadOgg(const std::string& path) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &output);
    if (frames < 0 || output == nullptr) throw std::runtime_error(path + ": not a readable OGG Vorbis file");
    AudioData audio = FromShorts(output, static_cast<std::size_t>(frames), channels, rate);
    // The decoder allocates this buffer and leaves it to the caller; FromShorts() has copied the
    // samples by now.
    std::free(output);
    return audio;
}

}  // namespace

void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data header make 36.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, at 2 bytes per mono sample: 88200 for 44100 Hz.
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (float s : samples) {
        // Clamped first, as a larger value would not fit into 16 bits: 1.5 is stored as 32767 and
        // -1.0 as -32767.
        const long value = std::lround(std::fmax(-1.0, std::fmin(1.0, s)) * 32767.0);
        PutLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xffff, 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) throw std::runtime_error(path + ": cannot be written");
}

AudioData ReadAudio(const std::string& path) {
    // The length test keeps size() - 4 from wrapping around. Only a lower-case ".ogg" counts; any
    // other name goes to the WAV reader, which checks the header.
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    return ogg ? ReadOgg(path) : ReadWav(path);
}

}  // namespace arc::assetgen
