// libFuzzer targets for the sound readers (WAV with ARC_FUZZ_WAV, OGG Vorbis with ARC_FUZZ_OGG):
// any bytes give sound or an error, and a sound is never longer than the game keeps. The headers
// read alone (how a clip is loaded before it first plays) obey the same bounds; a WAV file's
// headers tell exactly what it decodes to.
#include <cstdint>
#include <cstdlib>

#include "platform/AudioDecode.h"

namespace {
bool Playable(int channels, int64_t frames, int frequency) {
    return channels >= 1 && channels <= 2 && frames <= int64_t{arc::MAX_SOUND_SECONDS} * frequency;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(ARC_FUZZ_WAV)
    const arc::DecodedAudio audio = arc::DecodeWav(data, size);
#else
    const arc::DecodedAudio audio = arc::DecodeOgg(data, size);
#endif
    if (audio.Ok() && !Playable(audio.channels, audio.Frames(), audio.frequency)) std::abort();
    const arc::SoundInfo info = arc::ReadSoundInfo(data, size);
    if (info.Ok() && (info.frames <= 0 || !Playable(info.channels, info.frames, info.frequency))) std::abort();
#if defined(ARC_FUZZ_WAV)
    if (audio.Ok() && (!info.Ok() || info.frames != audio.Frames())) std::abort();
#endif
    return 0;
}
