#pragma once
// A sound channel on a game object: one main voice (Play, looped or not, at once or delayed) and
// overlapping one-shot voices (PlayOneShot), all played on the running engine's sound device.
//
// What a caller can rely on:
//  - Volume, gain, pitch and mute apply at once to every voice of the channel, one-shots included;
//    a voice sounds at volume x gain (x a one-shot's volume scale). Volume is the channel's own
//    level (fades move it); gain is the player's mix level for the channel, set apart so that
//    neither overwrites the other. `clip` and `loop` are read when Play starts.
//  - Play restarts the main voice: from sample 0, or from the sample given to SetTimeSamples while
//    the channel was stopped or waiting. One-shots go on.
//  - PlayDelayed counts on the sound clock: real frame time, which runs at time scale 0 (a race
//    paused by its quit popup still hears its music come in) and stands still while the app is in
//    the background, like every voice. Play, PlayDelayed and Stop cancel a waiting start.
//  - Stop ends the main voice only; one-shots play out.
//  - Pause and UnPause hold and resume the whole channel (main voice, one-shots, a waiting start)
//    at their positions. Play and PlayDelayed also resume a paused channel.
//  - IsPlaying: the main voice sounds or waits for its delayed start; false while paused and once
//    a non-looping clip has ended.
//  - Disabling the channel (or its object) stops all its voices; with playOnAwake it plays each
//    time it is enabled. A disabled channel does not play (a warning in the log).
//  - At most MAX_ONE_SHOTS one-shots sound at once; one more ends the oldest.
//  - The channel keeps the device it first reaches (the running engine's); its voices live there.
// Per frame (Update) the channel starts a delayed voice when it is due and forgets voices that
// have ended; it allocates nothing.
#include <array>

#include "platform/AudioDevice.h"
#include "platform/Component.h"

namespace arc {

class AudioSource : public Component {
public:
    static constexpr int MAX_ONE_SHOTS = 16;
    static constexpr float MIN_PITCH = 0.01f;
    static constexpr float MAX_PITCH = 3.0f;

    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(const AudioClip* oneShotClip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;

    // The main voice's position in sample frames; while stopped or waiting, where Play will start.
    int TimeSamples() const;
    // Moves the main voice there; while stopped or waiting, the next start begins there.
    void SetTimeSamples(int sample);

    float Volume() const { return volume; }
    void SetVolume(float value);  // 0..1
    float Gain() const { return gain; }
    void SetGain(float value);  // 0..1, 1 unless set
    float Pitch() const { return pitch; }
    void SetPitch(float value);  // MIN_PITCH..MAX_PITCH; 1 is the clip's own speed
    bool IsMuted() const { return mute; }
    void SetMute(bool on);

    // Voices this channel holds now (for tests and the sound debugger).
    VoiceId MainVoice() const { return mainVoice; }
    int OneShotCount() const { return oneShotCount; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        float volumeScale = 1.0f;
    };

    IAudioDevice* Device() const;
    bool CanPlay() const;
    float VoiceVolume(float scale) const { return mute ? 0.0f : volume * gain * scale; }
    void StartMainVoice();
    void StopMainVoice();
    void ApplyVolume();
    void ApplyPitch();
    template <class Fn>
    void ForEachVoice(Fn fn);
    void ForgetEndedVoices();
    void StopEverything();

    float volume = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool paused = false;
    bool waiting = false;        // a delayed start is pending
    double startAt = 0.0;        // real seconds at which the waiting start is due
    double waitLeft = 0.0;       // seconds of the wait left when the channel was paused
    int startSample = 0;         // where the next start begins
    VoiceId mainVoice = 0;
    const AudioClip* mainClip = nullptr;  // what the main voice plays (clip may change meanwhile)
    std::array<OneShot, MAX_ONE_SHOTS> oneShots{};
    int oneShotCount = 0;
    mutable IAudioDevice* device = nullptr;  // the device first reached; voices live there
};

// Makes "AudioSource" known to scene files, with the fields clip, volume, pitch, loop, mute and
// playOnAwake. Called once at start-up; calling it again changes nothing.
void RegisterAudioComponents();

}  // namespace arc
