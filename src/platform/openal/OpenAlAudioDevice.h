#pragma once
// The sound device on OpenAL (OpenAL Soft on the desktop, the browser's OpenAL in a web build).
//
// Each loaded clip is one OpenAL buffer holding the whole decoded sound; each voice is one source
// from a fixed pool of VOICE_COUNT. When every source is busy, a new voice takes the source of
// the oldest voice that does not loop; when all of them loop, the new voice is refused (id 0).
// Buffers live as long as the device. Everything runs on the game thread.
//
// Create fails cleanly when there is no output device (no sound card, a build server): the caller
// then plays on a NullAudioDevice. Opening keeps the sound libraries quiet on standard error,
// unless the user asked for their messages by setting ALSOFT_LOGLEVEL.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

namespace arc {

class OpenAlAudioDevice : public IAudioDevice {
public:
    static constexpr int VOICE_COUNT = 32;

    // The default output device; null, with the reason in whyNot, when it cannot be opened.
    static std::unique_ptr<OpenAlAudioDevice> Create(std::string& whyNot);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    // Decodes the file at once (no streaming); a bad file gives id 0 and an error in the log.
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

    std::string DeviceName() const;

private:
    struct Slot {
        ALuint source = 0;
        VoiceId voice = 0;  // 0: free
        bool looping = false;
        bool paused = false;  // by Pause(voice)
        bool held = false;    // by PauseAll: resumed when it ends
        int startSample = 0;  // reported while held before it ever started
    };

    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context);
    bool CreateSources(std::string& whyNot);
    Slot* Find(VoiceId voice);
    Slot* FreeSlot();
    void Release(Slot& slot);
    ALint State(const Slot& slot) const;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<Slot, VOICE_COUNT> slots{};
    std::vector<ALuint> buffers;
    uint32_t nextSerial = 0;
    bool allPaused = false;
};

}  // namespace arc
