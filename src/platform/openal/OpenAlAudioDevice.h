#pragma once
// The sound device on OpenAL (OpenAL Soft on the desktop, the browser's OpenAL in a web build).
//
// Loading a clip before the game's first frame reads only its file's headers (its length,
// channels and rate): the sound costs nothing before the game shows its first picture, and no
// memory while it is never heard. Its first play reads it, and sounds at once in that same call.
// A clip loaded once the frames run (a scene that loads later: a race's sounds) is read as it
// loads, with its scene, so that its first play in the middle of a race never waits for a
// decoder (a few milliseconds for an OGG effect in a browser). Reading a short clip decodes it
// into one OpenAL buffer holding the whole sound (the decoded samples live there only). A long
// one from an OGG file (music:
// STREAM_SECONDS or more) keeps only its compressed bytes, and each voice of it decodes a piece at
// a time into a few queued buffers, topped up by Update every frame: tens of kilobytes playing
// instead of tens of megabytes decoded. A file that turns out unreadable then stays silent (an
// error in the log, once). Each voice is one source from a fixed pool of VOICE_COUNT. When every
// source is busy, a new voice takes the source of the oldest voice that does not loop; when all
// of them loop, the new voice is refused (id 0). What a clip has read lives as long as the
// device. Everything runs on the game thread.
//
// Create fails cleanly when there is no output device (no sound card, a build server): the caller
// then plays on a NullAudioDevice. In a browser the output is opened later instead, once the
// first frame has been drawn (making a page's audio context costs it tens of milliseconds):
// see CreateOpeningLater. Opening keeps the sound libraries quiet on standard error, unless the
// user asked for their messages by setting ALSOFT_LOGLEVEL.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDecode.h"
#include "platform/AudioDevice.h"

namespace arc {

class NullAudioDevice;

class OpenAlAudioDevice : public IAudioDevice {
public:
    static constexpr int VOICE_COUNT = 32;
    static constexpr int STREAM_SECONDS = 8;

    // The default output device; null, with the reason in whyNot, when it cannot be opened. In a
    // browser build it is CreateOpeningLater's device, never null.
    static std::unique_ptr<OpenAlAudioDevice> Create(std::string& whyNot);
    // A device that opens the default output at its second Update (Update runs in each frame
    // before the drawing: the first frame is up by then) or at its first Play, whichever comes
    // first. Should the output not open then, the device says so in the log and plays on
    // silently, its voices kept as a NullAudioDevice keeps them.
    static std::unique_ptr<OpenAlAudioDevice> CreateOpeningLater();
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    // Reads the file's headers (and, once the first frame is drawn, decodes a short clip); a file
    // that is missing or not a sound we play gives id 0 and an error in the log.
    AudioClip LoadClip(const std::string& path) override;
    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsPlaying(VoiceId voice) override;
    int SamplePosition(VoiceId voice) override;
    void SetMasterMute(bool muted) override;
    // Holds every voice that is sounding and later resumes exactly those.
    void PauseAll(bool paused) override;
    void Update() override;

    // "" while the output is not open.
    std::string DeviceName() const;

    // The sound memory the clips hold: decoded samples of whole clips, compressed bytes of
    // streamed ones; nothing for a clip that has not played (for measuring).
    size_t ClipBytes() const { return decodedBytes + streamedBytes; }

private:
    // A loaded clip: its file and what its headers say, then what its first play read.
    struct Clip {
        std::string path;
        int frames = 0;
        int channels = 1;
        int frequency = 44100;
        bool streamed = false;
        bool broken = false;         // its first play could not read it: silent from then on
        ALuint buffer = 0;           // a whole clip's decoded sound
        std::vector<uint8_t> bytes;  // a streamed clip's OGG file
    };
    // A playing voice of a streamed clip: its own decoder, and its buffers in the source's
    // queue, oldest first, each with the clip frame it starts at and its length.
    struct Stream {
        static constexpr int BUFFERS = 3;
        std::unique_ptr<OggReader> reader;
        bool loop = false;
        bool ended = false;  // the decoder reached the end of a clip that does not loop
        ALuint names[BUFFERS] = {};
        std::vector<ALuint> free;
        struct Queued {
            ALuint buffer;
            int start;
            int frames;
        };
        std::deque<Queued> queued;
        int nextFrame = 0;  // the clip frame the decoder is at
        std::vector<int16_t> pcm;
        ALenum format = AL_FORMAT_MONO16;
        int frequency = 44100;

        Stream() = default;
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
    };
    struct Slot {
        ALuint source = 0;
        VoiceId voice = 0;  // 0: free
        bool looping = false;
        bool paused = false;  // by Pause(voice)
        bool held = false;    // by PauseAll: resumed when it ends
        int startSample = 0;  // reported while held before it ever started
        std::unique_ptr<Stream> stream;  // a streamed clip's decoder and queue
    };

    OpenAlAudioDevice();
    // Opens the default output and its voices; false, with the reason, when it cannot.
    bool Open(std::string& whyNot);
    // Whether there is an output to play on: a device opening later opens here; false once it
    // plays silently.
    bool Ready();
    // Update runs in each frame before its drawing: from the second one on, the first is up.
    bool FirstFrameDrawn() const { return updates >= 2; }
    bool CreateSources(std::string& whyNot);
    Slot* Find(VoiceId voice);
    Slot* FreeSlot();
    void Release(Slot& slot);
    ALint State(const Slot& slot) const;
    VoiceId StartSlot(Slot& slot, const VoiceParams& params, int start);
    Clip* FindClip(uint32_t id);
    bool ReadOnFirstPlay(Clip& clip);
    VoiceId PlayStreamed(Clip& clip, const VoiceParams& params);
    static void TopUp(Slot& slot);
    void UpdateStream(Slot& slot);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<Slot, VOICE_COUNT> slots{};
    std::vector<Clip> clips;  // clip id: index + 1
    size_t decodedBytes = 0, streamedBytes = 0;
    uint32_t nextSerial = 0;
    bool allPaused = false;
    bool masterMuted = false;
    int updates = 0;  // counted up to 2
    std::unique_ptr<NullAudioDevice> silent;  // the output did not open later: voices without sound
};

}  // namespace arc
