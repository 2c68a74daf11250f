#pragma once
// What the engine asks of a sound backend (OpenAL Soft on the desktop and in the browser; a
// silent device when none can be opened; a recording device in tests).
//
// A voice is one playing instance of a clip. Channels (AudioSource) own voices: a channel's main
// voice for Play, and any number of overlapping one-shot voices.
#include <cstdint>
#include <string>

#include "platform/Resources.h"

namespace arc {

using VoiceId = uint32_t;  // 0: no voice

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    int startSample = 0;  // sample frame to start at
};

class IAudioDevice {
public:
    // A device that goes away takes the loaded clips with it (Resources forgets them).
    virtual ~IAudioDevice();

    // Decodes a WAV or OGG file; a clip with id 0 when it cannot be read.
    virtual AudioClip LoadClip(const std::string& path) = 0;

    virtual VoiceId Play(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual bool IsPlaying(VoiceId voice) = 0;  // paused counts as playing
    virtual int SamplePosition(VoiceId voice) = 0;

    // Silences everything (the app in the background, or --mute) without losing positions.
    virtual void SetMasterMute(bool muted) = 0;
    virtual void PauseAll(bool paused) = 0;
    // Frees voices that have ended; called once per frame.
    virtual void Update() = 0;
};

}  // namespace arc
