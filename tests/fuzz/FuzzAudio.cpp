// libFuzzer targets for the sound readers (WAV with ARC_FUZZ_WAV, OGG Vorbis with ARC_FUZZ_OGG):
// any bytes give sound or an error, and a sound is never longer than the game keeps.
#include <cstdint>
#include <cstdlib>

#include "platform/AudioDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(ARC_FUZZ_WAV)
    const arc::DecodedAudio audio = arc::DecodeWav(data, size);
#else
    const arc::DecodedAudio audio = arc::DecodeOgg(data, size);
#endif
    if (audio.Ok() && (audio.channels < 1 || audio.channels > 2 ||
                       static_cast<int64_t>(audio.Frames()) > int64_t{arc::MAX_SOUND_SECONDS} * audio.frequency))
        std::abort();
    return 0;
}
