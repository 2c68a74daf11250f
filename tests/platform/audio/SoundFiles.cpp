/*
 * Makes sound files for tests and moves bytes to and from disk. Samples from Tone go through
 * WavBytes, which lays out the header field by field, and WriteBytes stores the result. EncodeOgg
 * then works on files, running the external encoder on a WAV path.
 */
#include "SoundFiles.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace arc::test {

namespace {
constexpr double PI = 3.14159265358979323846;

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<int16_t> Tone(int frames, int channels, int frequency, double hertz, double amplitude) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2.0 * PI * hertz * i / frequency);
        // Amplitudes up to 1 stay within 16 bits; the default 0.5 peaks at 16384.
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(std::lround(s * 32767.0)));
    }
    return samples;
}

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int channels, int frequency, int bits) {
    const auto bytesPerSample = static_cast<uint32_t>(bits / 8);
    const auto dataBytes = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the "fmt " chunk and 8 for
    // the "data" head make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // integer PCM
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per frame: 44100 Hz mono at 16 bits gives 88200 and 2.
    Put32(out, static_cast<uint32_t>(frequency * channels) * bytesPerSample);
    Put16(out, static_cast<uint32_t>(channels) * bytesPerSample);
    Put16(out, static_cast<uint32_t>(bits));
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (const int16_t s : samples) {
        // 8-bit WAV samples are unsigned, so the high byte is shifted up by 128: -32768 becomes 0,
        // 0 becomes 128 and 32767 becomes 255.
        if (bits == 8)
            out.push_back(static_cast<uint8_t>((s >> 8) + 128));
        else
            Put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arc-audio-XXXXXX").string();
    // mkdtemp fills in the X's in place; when it fails, folder stays empty and the destructor
    // removes nothing.
    if (::mkdtemp(pattern.data())) folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CanEncodeOgg() { return std::string(ARC_TEST_OGGENC).size() > 0; }

bool EncodeOgg(const std::string& wavPath, const std::string& oggPath, int quality) {
    if (!CanEncodeOgg()) return false;
    const std::string command = std::string("'") + ARC_TEST_OGGENC + "' -Q -q " + std::to_string(quality) + " -o '" +
                                oggPath + "' '" + wavPath + "'";
    // Success needs both a zero exit status and a file at the target path.
    return std::system(command.c_str()) == 0 && std::filesystem::exists(oggPath);
}

}  // namespace arc::test
