#include "platform/AudioDecode.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>

// Only the declarations here; the decoder itself is compiled once at the end of this file.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY

namespace arc {

namespace {

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr size_t MAX_FILE_BYTES = size_t{1} << 28;  // 256 MB: twice ten minutes of CD-quality WAV

DecodedAudio Failure(std::string why) {
    DecodedAudio out;
    out.error = std::move(why);
    return out;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

struct WavFormat {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

struct Chunk {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The fmt chunk, checked against what we play: integer PCM, 8 or 16 bits, mono or stereo.
std::string ReadFormat(const Chunk& fmt, WavFormat& out) {
    if (fmt.size < 16) return "the format block is too short";
    uint16_t tag = U16(fmt.data);
    if (tag == WAVE_FORMAT_EXTENSIBLE && fmt.size >= 40) tag = U16(fmt.data + 24);  // the sub-format's code
    out.channels = U16(fmt.data + 2);
    const uint32_t rate = U32(fmt.data + 4);
    out.blockAlign = U16(fmt.data + 12);
    out.bits = U16(fmt.data + 14);
    if (tag != WAVE_FORMAT_PCM) return "not integer PCM (format " + std::to_string(tag) + ")";
    if (out.channels != 1 && out.channels != 2) return std::to_string(out.channels) + " channels (1 or 2 play)";
    if (out.bits != 8 && out.bits != 16) return std::to_string(out.bits) + "-bit samples (8 or 16 play)";
    if (rate < MIN_SOUND_FREQUENCY || rate > MAX_SOUND_FREQUENCY) return "a sample rate of " + std::to_string(rate);
    out.frequency = static_cast<int>(rate);
    if (out.blockAlign != out.channels * out.bits / 8) return "a block size that does not match its samples";
    return "";
}

// Walks the chunks after the "WAVE" tag; sizes are checked against the bytes that are there.
std::string FindChunks(const uint8_t* data, size_t size, Chunk& fmt, Chunk& pcm) {
    size_t at = 12;
    while (at + 8 <= size && !(fmt.data && pcm.data)) {
        const uint8_t* id = data + at;
        const size_t length = U32(data + at + 4);
        at += 8;
        if (length > size - at) return std::memcmp(id, "data", 4) == 0 ? "cut short" : "a chunk runs past the end";
        if (std::memcmp(id, "fmt ", 4) == 0) fmt = Chunk{data + at, length};
        if (std::memcmp(id, "data", 4) == 0) pcm = Chunk{data + at, length};
        at += length + (length & 1);  // chunks are padded to even sizes
    }
    if (!fmt.data) return "no format block";
    if (!pcm.data) return "no sound data";
    return "";
}

void ConvertPcm(const Chunk& pcm, const WavFormat& format, size_t frames, std::vector<int16_t>& out) {
    const size_t count = frames * static_cast<size_t>(format.channels);
    out.resize(count);
    if (format.bits == 8) {
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>((pcm.data[i] - 128) * 256);
    } else {
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(U16(pcm.data + 2 * i));
    }
}

bool TooLong(uint64_t frames, int frequency) {
    return frames > uint64_t{MAX_SOUND_SECONDS} * static_cast<uint64_t>(frequency);
}

// ---- Ogg framing, checked before the Vorbis decoder sees the bytes. The decoder trusts what it
// reads: a damaged page can make it allocate gigabytes or free pointers it never set (the lengths
// in the comment header, above all). So every page must be whole with a right checksum, and the
// comment header's lengths must stay inside their packet.

uint32_t OggChecksum(const uint8_t* page, size_t size) {
    static const std::array<uint32_t, 256> TABLE = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            table[i] = r;
        }
        return table;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];  // the checksum field counts as zeros
        crc = (crc << 8) ^ TABLE[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

// The size the page at `at` claims, or 0 when it is cut short or out of place (its checksum unseen).
size_t OggPageLength(const uint8_t* data, size_t size, size_t at) {
    const size_t left = size - at;
    if (left < 27 || std::memcmp(data + at, "OggS", 4) != 0 || data[at + 4] != 0) return 0;
    const size_t segments = data[at + 26];
    if (left < 27 + segments) return 0;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += data[at + 27 + i];
    const size_t page = 27 + segments + body;
    return left < page ? 0 : page;
}

bool OggChecksumFits(const uint8_t* data, size_t at, size_t page) { return OggChecksum(data + at, page) == U32(data + at + 22); }

// The size of the page at `at`, or 0 when it is cut short, out of place or damaged.
size_t OggPageSize(const uint8_t* data, size_t size, size_t at) {
    const size_t page = OggPageLength(data, size, at);
    return page != 0 && OggChecksumFits(data, at, page) ? page : 0;
}

// Appends the page's parts of the first two packets of the first stream (the identification and
// the comment header).
void CollectHeaders(const uint8_t* page, int& packet, std::vector<uint8_t>& identification, std::vector<uint8_t>& comments) {
    const size_t segments = page[26];
    const uint8_t* body = page + 27 + segments;
    for (size_t i = 0; i < segments && packet < 2; ++i) {
        const uint8_t lacing = page[27 + i];
        std::vector<uint8_t>& into = packet == 0 ? identification : comments;
        into.insert(into.end(), body, body + lacing);
        body += lacing;
        if (lacing < 255) ++packet;
    }
}

// The identification header as the format fixes it: 30 bytes, version 0, one or more channels,
// a sample rate, block sizes of 2^6 to 2^13 with the short one not above the long one, and the
// framing bit. The decoder sizes its tables from these before it checks them all.
bool IdentificationFits(const std::vector<uint8_t>& packet) {
    if (packet.size() != 30 || packet[0] != 1 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return false;
    if (U32(packet.data() + 7) != 0 || packet[11] == 0 || U32(packet.data() + 12) == 0) return false;
    const int shortBlock = packet[28] & 15, longBlock = packet[28] >> 4;
    return shortBlock >= 6 && longBlock <= 13 && shortBlock <= longBlock && (packet[29] & 1) == 1;
}

bool CommentLengthsFit(const std::vector<uint8_t>& packet) {
    size_t at = 7;  // the packet type and "vorbis"
    auto skipLength = [&packet, &at]() {
        if (packet.size() - at < 4) return false;
        const size_t length = U32(packet.data() + at);
        at += 4;
        if (length > packet.size() - at) return false;
        at += length;
        return true;
    };
    if (packet.size() < at || !skipLength()) return false;  // the vendor text
    if (packet.size() - at < 4) return false;
    const uint32_t count = U32(packet.data() + at);
    at += 4;
    for (uint32_t i = 0; i < count; ++i)
        if (!skipLength()) return false;
    return true;
}

std::string CheckHeaders(const std::vector<uint8_t>& identification, const std::vector<uint8_t>& comments) {
    if (!IdentificationFits(identification)) return "a damaged identification header";
    if (!CommentLengthsFit(comments)) return "a damaged comment header";
    return "";
}

std::string CheckOggFraming(const uint8_t* data, size_t size) {
    std::vector<uint8_t> identification, comments;
    int packet = 0;
    const uint32_t firstStream = size >= 18 ? U32(data + 14) : 0;
    for (size_t at = 0; at < size;) {
        const size_t page = OggPageSize(data, size, at);
        if (page == 0) return "a page is cut short or damaged";
        if (U32(data + at + 14) == firstStream) CollectHeaders(data + at, packet, identification, comments);
        at += page;
    }
    if (packet < 2) return "no Vorbis headers";
    return CheckHeaders(identification, comments);
}

// ---- What an OGG file holds, from the pages at its two ends: the headers at its start (`size`
// bytes of it, perhaps not all of the file) and the granule position of the page that ends it,
// the stream's length in sample frames. The pages between are left to the decoder.

constexpr size_t MAX_OGG_PAGE = 27 + 255 + 255 * 255;

std::string ReadOggHeaders(const uint8_t* data, size_t size, std::vector<uint8_t>& identification, uint32_t& stream) {
    std::vector<uint8_t> comments;
    int packet = 0;
    stream = size >= 18 ? U32(data + 14) : 0;
    for (size_t at = 0; packet < 2;) {
        const size_t page = at < size ? OggPageSize(data, size, at) : 0;
        if (page == 0) return "no whole Vorbis headers";
        if (U32(data + at + 14) == stream) CollectHeaders(data + at, packet, identification, comments);
        at += page;
    }
    return CheckHeaders(identification, comments);
}

// `tail` is the end of the file: the last page must end exactly there.
std::string ReadOggLength(const uint8_t* tail, size_t size, uint32_t stream, uint64_t& frames) {
    if (size < 27) return "the last page is cut short or damaged";
    const size_t first = size > MAX_OGG_PAGE ? size - MAX_OGG_PAGE : 0;
    for (size_t at = size - 26; at-- > first;) {  // from the last place a page fits, backwards
        // The checksum only of a page that ends there: a file full of capture patterns costs no more.
        if (OggPageLength(tail, size, at) != size - at || !OggChecksumFits(tail, at, size - at)) continue;
        if (U32(tail + at + 14) != stream) return "the last page is of another stream";
        frames = U32(tail + at + 6) | uint64_t{U32(tail + at + 10)} << 32;
        if (frames == 0 || frames == ~uint64_t{0}) return "no sound data";
        return "";
    }
    return "the last page is cut short or damaged";
}

SoundInfo InfoFailure(std::string why) {
    SoundInfo out;
    out.error = std::move(why);
    return out;
}

SoundInfo OggInfo(const uint8_t* head, size_t headSize, const uint8_t* tail, size_t tailSize) {
    std::vector<uint8_t> identification;
    uint32_t stream = 0;
    uint64_t frames = 0;
    std::string why = ReadOggHeaders(head, headSize, identification, stream);
    if (why.empty()) why = ReadOggLength(tail, tailSize, stream, frames);
    if (!why.empty()) return InfoFailure("OGG: " + why);
    const int channels = identification[11];
    const uint32_t rate = U32(identification.data() + 12);
    if (channels != 1 && channels != 2) return InfoFailure("OGG: " + std::to_string(channels) + " channels");
    if (rate < MIN_SOUND_FREQUENCY || rate > MAX_SOUND_FREQUENCY) return InfoFailure("OGG: a sample rate of " + std::to_string(rate));
    if (TooLong(frames, static_cast<int>(rate))) return InfoFailure("OGG: longer than the longest sound we keep");
    SoundInfo out;
    out.ogg = true;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    out.frames = static_cast<int>(frames);
    return out;
}

// The decoder works in memory we hand it: what a broken stream can make it ask for is bounded, and
// nothing it took is left behind when it gives up half-way.
class VorbisStream {
public:
    static constexpr size_t FIRST_ARENA = size_t{1} << 19;
    static constexpr size_t LAST_ARENA = size_t{1} << 25;

    VorbisStream(const uint8_t* data, size_t size) {
        for (size_t bytes = FIRST_ARENA; !v && bytes <= LAST_ARENA; bytes *= 4) {
            // Not cleared: the decoder writes before it reads, and clearing half a megabyte for
            // each sound was a good part of the browser page's start.
            arena.reset(new uint8_t[bytes]);
            stb_vorbis_alloc alloc{reinterpret_cast<char*>(arena.get()), static_cast<int>(bytes)};
            v = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &alloc);
            if (error != VORBIS_outofmem) break;
        }
    }
    ~VorbisStream() {
        if (v) stb_vorbis_close(v);
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    stb_vorbis* v = nullptr;
    int error = 0;

private:
    std::unique_ptr<uint8_t[]> arena;
};

// Decodes to the end, in pieces; the stream's own length claim is only a hint for the first
// allocation, one that a broken file cannot inflate beyond what its size could plausibly hold.
std::string ReadAllSamples(stb_vorbis* v, size_t fileSize, DecodedAudio& out) {
    const auto channels = static_cast<size_t>(out.channels);
    const size_t maxFrames = static_cast<size_t>(MAX_SOUND_SECONDS) * static_cast<size_t>(out.frequency);
    const size_t hint = std::min({size_t{stb_vorbis_stream_length_in_samples(v)}, maxFrames, fileSize * 64});
    constexpr size_t CHUNK_FRAMES = 4096;
    out.samples.reserve((hint + CHUNK_FRAMES) * channels);  // the last piece is read into room past the end
    size_t frames = 0;
    for (int got = 1; got > 0; frames += static_cast<size_t>(got)) {
        if (frames > maxFrames) return "longer than the longest sound we keep";
        out.samples.resize((frames + CHUNK_FRAMES) * channels);
        got = stb_vorbis_get_samples_short_interleaved(v, out.channels, out.samples.data() + frames * channels,
                                                       static_cast<int>(CHUNK_FRAMES * channels));
        got = std::max(got, 0);
    }
    out.samples.resize(frames * channels);
    return frames == 0 ? "no sound data" : "";
}

// The whole check of a WAV file: everything but converting its samples.
SoundInfo ReadWavLayout(const uint8_t* data, size_t size, Chunk& pcm, WavFormat& format) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return InfoFailure("not a WAV file");
    Chunk fmt;
    std::string why = FindChunks(data, size, fmt, pcm);
    if (why.empty()) why = ReadFormat(fmt, format);
    if (!why.empty()) return InfoFailure("WAV: " + why);
    const size_t frames = pcm.size / static_cast<size_t>(format.blockAlign);
    if (frames == 0) return InfoFailure("WAV: no sound data");
    if (TooLong(frames, format.frequency)) return InfoFailure("WAV: longer than the longest sound we keep");
    SoundInfo out;
    out.channels = format.channels;
    out.frequency = format.frequency;
    out.frames = static_cast<int>(frames);
    return out;
}

}  // namespace

DecodedAudio DecodeWav(const uint8_t* data, size_t size) {
    Chunk pcm;
    WavFormat format;
    const SoundInfo info = ReadWavLayout(data, size, pcm, format);
    if (!info.Ok()) return Failure(info.error);
    DecodedAudio out;
    out.channels = info.channels;
    out.frequency = info.frequency;
    ConvertPcm(pcm, format, static_cast<size_t>(info.frames), out.samples);
    return out;
}

DecodedAudio DecodeOgg(const uint8_t* data, size_t size) {
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) return Failure("not an OGG file");
    if (size > static_cast<size_t>(INT_MAX)) return Failure("OGG: too large");
    if (const std::string why = CheckOggFraming(data, size); !why.empty()) return Failure("OGG: " + why);
    const VorbisStream stream(data, size);
    if (!stream.v) return Failure("OGG: not a readable Vorbis stream (error " + std::to_string(stream.error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(stream.v);
    if (info.channels != 1 && info.channels != 2) return Failure("OGG: " + std::to_string(info.channels) + " channels");
    const auto rate = static_cast<int64_t>(info.sample_rate);
    if (rate < MIN_SOUND_FREQUENCY || rate > MAX_SOUND_FREQUENCY) return Failure("OGG: a sample rate of " + std::to_string(rate));
    DecodedAudio out;
    out.channels = info.channels;
    out.frequency = static_cast<int>(rate);
    if (const std::string why = ReadAllSamples(stream.v, size, out); !why.empty()) return Failure("OGG: " + why);
    return out;
}

SoundInfo ReadSoundInfo(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
        Chunk pcm;
        WavFormat format;
        return ReadWavLayout(data, size, pcm, format);
    }
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) return InfoFailure("neither a WAV nor an OGG file");
    if (size > static_cast<size_t>(INT_MAX)) return InfoFailure("OGG: too large");
    return OggInfo(data, size, data, size);
}

DecodedAudio DecodeAudio(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(data, size);
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size);
    return Failure("neither a WAV nor an OGG file");
}

std::string ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return "cannot open the file";
    const std::streamoff length = in.tellg();
    if (length < 0 || static_cast<uint64_t>(length) > MAX_FILE_BYTES) return "too large to be a sound";
    bytes.resize(static_cast<size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return "cannot read the file";
    return "";
}

SoundInfo ReadSoundFileInfo(const std::string& path) {
    constexpr size_t HEAD_BYTES = 16384;  // an OGG file's headers, with room to spare
    constexpr size_t SHORT_TAIL_BYTES = 8192;  // most last pages
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return InfoFailure("cannot open the file");
    const std::streamoff length = in.tellg();
    if (length < 0 || static_cast<uint64_t>(length) > MAX_FILE_BYTES) return InfoFailure("too large to be a sound");
    const auto size = static_cast<size_t>(length);
    auto read = [&in](size_t from, size_t count, std::vector<uint8_t>& into) {
        into.resize(count);
        in.seekg(static_cast<std::streamoff>(from));
        return static_cast<bool>(in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(count)));
    };
    std::vector<uint8_t> head, tail;
    if (size > HEAD_BYTES + MAX_OGG_PAGE && size <= static_cast<size_t>(INT_MAX) && read(0, HEAD_BYTES, head) &&
        std::memcmp(head.data(), "OggS", 4) == 0) {
        for (const size_t count : {SHORT_TAIL_BYTES, MAX_OGG_PAGE}) {
            if (!read(size - count, count, tail)) break;
            const SoundInfo info = OggInfo(head.data(), head.size(), tail.data(), tail.size());
            if (info.Ok()) return info;
        }
        in.clear();
    }
    // A short file, a WAV file, or one the ends alone do not explain: all of it.
    std::vector<uint8_t> bytes;
    if (!read(0, size, bytes)) return InfoFailure("cannot read the file");
    return ReadSoundInfo(bytes.data(), bytes.size());
}

DecodedAudio DecodeAudioFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (const std::string why = ReadSoundFile(path, bytes); !why.empty()) return Failure(why);
    return DecodeAudio(bytes.data(), bytes.size());
}

struct OggReader::Decoder {
    Decoder(const uint8_t* data, size_t size) : stream(data, size) {}
    VorbisStream stream;
};

std::unique_ptr<OggReader> OggReader::Open(const uint8_t* data, size_t size, std::string& error) {
    if (size < 4 || std::memcmp(data, "OggS", 4) != 0) {
        error = "not an OGG file";
        return nullptr;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "OGG: too large";
        return nullptr;
    }
    if (const std::string why = CheckOggFraming(data, size); !why.empty()) {
        error = "OGG: " + why;
        return nullptr;
    }
    std::unique_ptr<OggReader> reader(new OggReader());
    reader->decoder = std::make_unique<Decoder>(data, size);
    stb_vorbis* v = reader->decoder->stream.v;
    if (!v) {
        error = "OGG: not a readable Vorbis stream (error " + std::to_string(reader->decoder->stream.error) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const auto rate = static_cast<int64_t>(info.sample_rate);
    const int64_t length = stb_vorbis_stream_length_in_samples(v);
    if ((info.channels != 1 && info.channels != 2) || rate < MIN_SOUND_FREQUENCY || rate > MAX_SOUND_FREQUENCY || length <= 0 ||
        length > int64_t{MAX_SOUND_SECONDS} * rate) {
        error = "OGG: not a sound we play (channels, rate or length)";
        return nullptr;
    }
    reader->channels = info.channels;
    reader->frequency = static_cast<int>(rate);
    reader->frames = static_cast<int>(length);
    return reader;
}

OggReader::~OggReader() = default;

int OggReader::Read(int16_t* out, int maxFrames) {
    if (maxFrames <= 0) return 0;
    const int got = stb_vorbis_get_samples_short_interleaved(decoder->stream.v, channels, out, maxFrames * channels);
    return std::max(got, 0);
}

bool OggReader::Seek(int frame) {
    return stb_vorbis_seek(decoder->stream.v, static_cast<unsigned int>(std::max(frame, 0))) != 0;
}

}  // namespace arc

// The Vorbis decoder, compiled once for the whole program. It is outside code: its warnings are
// not ours to fix.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
