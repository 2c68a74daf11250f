#pragma once
// The sound device of tests: silent like NullAudioDevice (voices advance with the frames and end
// with their clips), and it writes down every command the game gives it, in order, so a test can
// assert what was asked for: which clip, at what volume, pitch and start sample, and what was
// stopped, paused and resumed. Queries (IsPlaying, SamplePosition) and Update are not written down.
#include <optional>
#include <string>
#include <vector>

#include "platform/NullAudioDevice.h"

namespace arc {

struct AudioCall {
    enum class Kind { LoadClip, Play, Stop, Pause, Resume, SetVolume, SetPitch, SetMasterMute, PauseAll };
    Kind kind = Kind::Play;
    VoiceId voice = 0;   // the voice commanded (Play: the voice it made)
    std::string clip;    // LoadClip: the path; Play: the clip's name
    VoiceParams params;  // Play
    float value = 0.0f;  // SetVolume, SetPitch
    bool on = false;     // SetMasterMute, PauseAll
};

// A live voice as the device holds it now (volume and pitch after every change).
struct VoiceState {
    std::string clip;
    VoiceParams params;
    bool paused = false;
    int position = 0;  // sample frames
};

class RecordingAudioDevice : public NullAudioDevice {
public:
    AudioClip LoadClip(const std::string& path) override;
    VoiceId Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetMasterMute(bool muted) override;
    void PauseAll(bool paused) override;

    // Voices started and not yet stopped or ended, oldest first.
    std::vector<VoiceId> LiveVoices() const;
    std::optional<VoiceState> Find(VoiceId voice) const;
    int Count(AudioCall::Kind kind) const;
    // The calls of one kind, in order.
    std::vector<AudioCall> CallsOf(AudioCall::Kind kind) const;
    bool AllPaused() const { return allPaused; }

    std::vector<AudioCall> calls;
};

}  // namespace arc
