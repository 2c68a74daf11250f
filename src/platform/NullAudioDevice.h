#pragma once
// The silent sound device: used when no audio device can be opened (and in headless runs).
// Voices exist and advance their positions with the frames, so the game behaves the same as
// with sound; nothing is heard.
#include <map>

#include "platform/AudioDevice.h"

namespace arc {

class NullAudioDevice : public IAudioDevice {
public:
    AudioClip LoadClip(const std::string& path) override;
    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsPlaying(VoiceId voice) override;
    int SamplePosition(VoiceId voice) override;
    void SetMasterMute(bool muted) override { mute = muted; }
    void PauseAll(bool paused) override { allPaused = paused; }
    void Update() override;

    bool Muted() const { return mute; }

protected:
    struct Voice {
        AudioClip clip;
        VoiceParams params;
        bool paused = false;
        double position = 0.0;  // sample frames
    };
    std::map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
    bool mute = false;
    bool allPaused = false;
};

}  // namespace arc
