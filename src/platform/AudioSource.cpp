/*
 * Turns requests on one sound channel into voices on the device, and keeps the ids of the voices
 * it started. Play starts the main voice at once, while PlayDelayed sets a due time that Update
 * checks; both end in StartMainVoice. Volume, gain and pitch are clamped, stored, then pushed to
 * the voices already sounding. CanPlay must succeed before a voice is started, since it also fills
 * in the `device` pointer that other methods use directly.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <utility>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace arc {

IAudioDevice* AudioSource::Device() const {
    // Kept once found: voices live on the device that started them, and OnDisable may run while
    // the world is torn down, after its engine stopped being the current one.
    if (!device && Engine::Current()) device = &Engine::Current()->Backend().Audio();
    return device;
}

bool AudioSource::CanPlay() const {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("a disabled sound channel cannot play");
        return false;
    }
    return Device() != nullptr;
}

template <class Fn>
void AudioSource::ForEachVoice(Fn fn) {
    if (mainVoice) fn(mainVoice);
    for (int i = 0; i < oneShotCount; ++i) fn(oneShots[static_cast<size_t>(i)].voice);
}

// ---------------------------------------------------------------- the main voice

void AudioSource::Play() {
    if (!CanPlay()) return;
    // Clearing the wait first keeps UnPause from computing a new due time for a start that is
    // being cancelled. UnPause also resumes the one-shots.
    waiting = false;
    UnPause();
    StartMainVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    if (!CanPlay()) return;
    // StopMainVoice, not Stop, so that a sample set by SetTimeSamples survives for the delayed
    // start. It goes before UnPause so that the old voice is not resumed.
    StopMainVoice();
    UnPause();
    waiting = true;
    startAt = Time::RealNow().value + seconds;
}

void AudioSource::StartMainVoice() {
    StopMainVoice();
    waiting = false;
    mainClip = clip;
    // The start sample is used once and reset to 0, even without a clip, so a later Play begins at
    // the beginning.
    const int from = std::exchange(startSample, 0);
    if (!mainClip) return;
    mainVoice = Device()->Play(*mainClip, VoiceParams{VoiceVolume(1.0f), pitch, loop, from});
}

void AudioSource::StopMainVoice() {
    if (mainVoice && device) device->Stop(mainVoice);
    mainVoice = 0;
}

void AudioSource::Stop() {
    StopMainVoice();
    waiting = false;
    startSample = 0;
}

bool AudioSource::IsPlaying() const {
    if (paused) return false;
    return waiting || (mainVoice && device && device->IsPlaying(mainVoice));
}

int AudioSource::TimeSamples() const {
    if (mainVoice && device && device->IsPlaying(mainVoice)) return device->SamplePosition(mainVoice);
    return startSample;
}

void AudioSource::SetTimeSamples(int sample) {
    startSample = std::max(0, sample);
    if (!(mainVoice && device && device->IsPlaying(mainVoice))) return;
    // The device starts voices at a sample but does not move them: a jump is a restart there,
    // keeping the clip that was playing and the channel's pause.
    const AudioClip* playing = mainClip;
    StopMainVoice();
    mainVoice = device->Play(*playing, VoiceParams{VoiceVolume(1.0f), pitch, loop, std::exchange(startSample, 0)});
    if (paused && mainVoice) device->Pause(mainVoice);
}

// ---------------------------------------------------------------- one-shots

void AudioSource::PlayOneShot(const AudioClip* oneShotClip, float volumeScale) {
    if (!oneShotClip || !CanPlay()) return;
    // New shots are appended, so slot 0 holds the oldest. With all 16 slots taken it is stopped,
    // slots 1 to 15 move down to 0 to 14, and the new shot lands in slot 15.
    if (oneShotCount == MAX_ONE_SHOTS) {
        device->Stop(oneShots[0].voice);
        std::move(oneShots.begin() + 1, oneShots.end(), oneShots.begin());
        --oneShotCount;
    }
    volumeScale = std::max(0.0f, volumeScale);
    const VoiceId voice = device->Play(*oneShotClip, VoiceParams{VoiceVolume(volumeScale), pitch, false, 0});
    if (!voice) return;
    if (paused) device->Pause(voice);
    oneShots[static_cast<size_t>(oneShotCount++)] = OneShot{voice, volumeScale};
}

// ---------------------------------------------------------------- the whole channel

void AudioSource::Pause() {
    if (paused) return;
    paused = true;
    // Keeps the remaining wait, not the due time: due at 20.0 and paused at 18.5 leaves 1.5, so
    // UnPause at 30.0 sets the start to 31.5.
    if (waiting) waitLeft = startAt - Time::RealNow().value;
    if (device) ForEachVoice([this](VoiceId v) { device->Pause(v); });
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    if (waiting) startAt = Time::RealNow().value + waitLeft;
    if (device) ForEachVoice([this](VoiceId v) { device->Resume(v); });
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetGain(float value) {
    gain = std::clamp(value, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetPitch(float value) {
    pitch = std::clamp(value, MIN_PITCH, MAX_PITCH);
    ApplyPitch();
}

void AudioSource::SetMute(bool on) {
    mute = on;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    if (!device) return;
    if (mainVoice) device->SetVolume(mainVoice, VoiceVolume(1.0f));
    // ForEachVoice passes no scale, so the shots are walked here: volume 0.5, gain 0.8 and scale
    // 0.5 give 0.2.
    for (int i = 0; i < oneShotCount; ++i) {
        const OneShot& shot = oneShots[static_cast<size_t>(i)];
        device->SetVolume(shot.voice, VoiceVolume(shot.volumeScale));
    }
}

void AudioSource::ApplyPitch() {
    if (device) ForEachVoice([this](VoiceId v) { device->SetPitch(v, pitch); });
}

// ---------------------------------------------------------------- lifecycle

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    // While paused, `startAt` still holds the old due time, which may pass, hence the test of
    // `paused`.
    if (waiting && !paused && Time::RealNow().value >= startAt) StartMainVoice();
    ForgetEndedVoices();
}

void AudioSource::ForgetEndedVoices() {
    if (!device) return;
    if (mainVoice && !device->IsPlaying(mainVoice)) mainVoice = 0;
    auto ended = [this](const OneShot& shot) { return !device->IsPlaying(shot.voice); };
    // remove_if keeps the order of the survivors, so slot 0 stays the oldest for PlayOneShot.
    // Paused voices count as playing and are kept.
    auto end = std::remove_if(oneShots.begin(), oneShots.begin() + oneShotCount, ended);
    oneShotCount = static_cast<int>(end - oneShots.begin());
}

void AudioSource::OnDisable() { StopEverything(); }

void AudioSource::StopEverything() {
    Stop();
    // A null `device` means this channel has started no voice. Clearing `paused` below lets the
    // channel begin unpaused when it is next enabled.
    if (device)
        for (int i = 0; i < oneShotCount; ++i) device->Stop(oneShots[static_cast<size_t>(i)].voice);
    oneShotCount = 0;
    paused = false;
}

void RegisterAudioComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (registry.Find("AudioSource")) return;
    // Volume and pitch go through their setters so that values from scene files are clamped like
    // those set in code.
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Setter("volume", &AudioSource::SetVolume)
        .Setter("pitch", &AudioSource::SetPitch)
        .Setter("mute", &AudioSource::SetMute);
}

}  // namespace arc
