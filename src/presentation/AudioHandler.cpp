#include "presentation/AudioHandler.h"

#include <algorithm>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/SceneLibrary.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace arc {

namespace {
constexpr const char* FADE_SEQUENCE[2] = {"MusicFade0", "MusicFade1"};

Handle<AudioHandler>& InstanceSlot() {
    static Handle<AudioHandler> instance;
    return instance;
}
}  // namespace

AudioHandler* AudioHandler::Instance() { return InstanceSlot().Get(); }

void AudioHandler::Awake() {
    lastPlayedMusicClip = MusicClip::None;
    AudioHandler* existing = Instance();
    if (existing && existing != this) {
        // Start checks this flag and leaves early, since the copy returns before TakeChannels and
        // its channel pointers stay null.
        duplicate = true;
        World::Current().Destroy(&gameObject());
        return;
    }
    InstanceSlot() = Handle<AudioHandler>(this);
    World::Current().DontDestroyOnLoad(&gameObject());
    TakeChannels();
    lastUsedMusicSource = 0;
}

void AudioHandler::TakeChannels() {
    std::vector<AudioSource*> channels;
    // Component order decides each channel's role. An object with three sources gets one more as
    // the second music channel; a fifth source and beyond are not taken.
    for (size_t i = 0; i < gameObject().ComponentCount(); ++i)
        if (auto* channel = dynamic_cast<AudioSource*>(gameObject().ComponentAt(i))) channels.push_back(channel);
    while (channels.size() < 4) channels.push_back(gameObject().AddComponent<AudioSource>());
    audioSource = channels[0];
    otherPitchAudioSource = channels[1];
    musicSource = {channels[2], channels[3]};
    // Set here rather than at the first frame, so a track asked for in the frame the handler
    // is made loops as well.
    for (AudioSource* music : musicSource) music->loop = true;
}

void AudioHandler::Start() {
    if (duplicate) return;
    if (PlayerPrefs::GetInt(PREF_SOUND, 1) == 0) Mute();
    SetMusicVolume(LevelOfPercent(PlayerPrefs::GetInt(PREF_MUSIC_VOLUME, DEFAULT_VOLUME_PERCENT)));
    SetEffectsVolume(LevelOfPercent(PlayerPrefs::GetInt(PREF_EFFECTS_VOLUME, DEFAULT_VOLUME_PERCENT)));
}

// ---------------------------------------------------------------- effects

void AudioHandler::PlayOnce(AudioSource* channel, const AudioClip* clip) {
    if (channel && clip) channel->PlayOneShot(clip);
}

void AudioHandler::PlayCommonButtonClick() { PlayOnce(audioSource, commonButtonClick); }
void AudioHandler::PlayBackButtonClick() { PlayOnce(audioSource, backButtonClick); }
void AudioHandler::PlayPopupMessage() { PlayOnce(audioSource, popupMessage); }
void AudioHandler::PlayPageSwoosh() { PlayOnce(audioSource, pageSwoosh); }
void AudioHandler::PlayRewardJingle() { PlayOnce(audioSource, rewardJingle); }

void AudioHandler::PlayConfirmButtonClick() {
    otherPitchAudioSource->SetPitch(CONFIRM_PITCH);
    PlayOnce(otherPitchAudioSource, confirmButtonClick);
}

void AudioHandler::PlaySoundEffect(const AudioClip* clip, float pitch) {
    // The comparison is exact: 1.0001 already goes to the second channel. Nothing in this class
    // sets a pitch on the first one.
    if (pitch == 1.0f) {
        PlayOnce(audioSource, clip);
        return;
    }
    otherPitchAudioSource->SetPitch(pitch);
    PlayOnce(otherPitchAudioSource, clip);
}

// ---------------------------------------------------------------- music

void AudioHandler::PlayMenuMusic() { PlayMusic(MusicClip::MenuMusic, menuMusic, MENU_MUSIC_DELAY, 0); }

bool AudioHandler::MusicIsPlaying() const { return musicSource[0]->IsPlaying() || musicSource[1]->IsPlaying(); }

void AudioHandler::PlayMusic(MusicClip clipEnum, const AudioClip* clip, float delay, int startSample) {
    // Both conditions are needed: after a fade has stopped the channel the clip is still
    // remembered, yet asking for it must start it again.
    if (MusicIsPlaying() && clipEnum == lastPlayedMusicClip) return;
    // Flips 0 to 1 and 1 to 0; as Awake sets 0, the first track goes to musicSource[1].
    lastUsedMusicSource = 1 - lastUsedMusicSource;
    // A fade still running on this channel belonged to the track it held before.
    StopSequence(FADE_SEQUENCE[lastUsedMusicSource]);
    AudioSource& channel = *musicSource[static_cast<size_t>(lastUsedMusicSource)];
    channel.Stop();
    lastPlayedMusicClip = clipEnum;
    channel.clip = clip;
    // A fade ended above may have left the channel at any level, and a finished fade-out leaves it
    // near 0.
    channel.SetVolume(1.0f);
    if (delay != 0.0f) {
        channel.PlayDelayed(delay);
    } else {
        channel.Play();
    }
    channel.SetTimeSamples(startSample);
}

void AudioHandler::StopMusic() {
    lastPlayedMusicClip = MusicClip::None;
    StopSequence(FADE_SEQUENCE[lastUsedMusicSource]);
    musicSource[static_cast<size_t>(lastUsedMusicSource)]->Stop();
}

void AudioHandler::StopMusicAndFadeOut(float fadeTime) {
    StartFade(lastUsedMusicSource, FadeOut(lastUsedMusicSource, fadeTime, false));
}

void AudioHandler::PauseMusic(float fadeOutTime) {
    StartFade(lastUsedMusicSource, FadeOut(lastUsedMusicSource, fadeOutTime, true));
}

void AudioHandler::UnpauseMusic(float fadeInTime) {
    StartFade(lastUsedMusicSource, FadeIn(lastUsedMusicSource, fadeInTime));
}

void AudioHandler::StartFade(int channel, Sequence fade) {
    StopSequence(FADE_SEQUENCE[channel]);
    StartSequence(FADE_SEQUENCE[channel], std::move(fade));
}

Sequence AudioHandler::FadeOut(int channel, float fadeTime, bool pauseAtEnd) {
    AudioSource* source = musicSource[static_cast<size_t>(channel)];
    float elapsed = 0.0f;
    // With fadeTime 1 and frames of 0.25 s the volume goes 0.75, 0.5, 0.25, 0. A fadeTime of 0 or
    // less skips the loop, and with it the division.
    while (elapsed < fadeTime) {
        co_await NextFrame();
        elapsed += Time::DeltaTime();
        source->SetVolume((fadeTime - elapsed) / fadeTime);
    }
    if (pauseAtEnd) {
        source->Pause();
    } else {
        source->Stop();
    }
}

Sequence AudioHandler::FadeIn(int channel, float fadeTime) {
    AudioSource* source = musicSource[static_cast<size_t>(channel)];
    source->UnPause();
    float elapsed = 0.0f;
    // Silenced before the first wait, since the channel has already been resumed; with no fade
    // time the volume goes straight to 1 below.
    if (fadeTime > 0.0f) source->SetVolume(0.0f);
    while (elapsed < fadeTime) {
        co_await NextFrame();
        elapsed += Time::DeltaTime();
        source->SetVolume(elapsed / fadeTime);
    }
    // The last step can overshoot, e.g. 1.1 s of a 1 s fade gives 1.1, so the end level is set
    // exactly.
    source->SetVolume(1.0f);
}

bool AudioHandler::IsSoundOn() { return !IsRunMuted() && PlayerPrefs::GetInt(PREF_SOUND, 1) != 0; }

void AudioHandler::Mute() { SetMuteAll(true); }
void AudioHandler::Unmute() { SetMuteAll(false); }

void AudioHandler::SetMuteAll(bool on) {
    for (AudioSource* channel : {audioSource, otherPitchAudioSource, musicSource[0], musicSource[1]})
        if (channel) channel->SetMute(on);
}

// For example 35 gives 0.35, while 150 gives 1 and -5 gives 0.
float AudioHandler::LevelOfPercent(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; }

void AudioHandler::SetMusicVolume(float level) {
    musicVolume = std::clamp(level, 0.0f, 1.0f);
    for (AudioSource* channel : musicSource)
        if (channel) channel->SetGain(musicVolume);
}

void AudioHandler::SetEffectsVolume(float level) {
    effectsVolume = std::clamp(level, 0.0f, 1.0f);
    for (AudioSource* channel : {audioSource, otherPitchAudioSource})
        if (channel) channel->SetGain(effectsVolume);
}

// ---------------------------------------------------------------- start-up

AudioHandler* EnsureAudioHandler() {
    if (AudioHandler* live = AudioHandler::Instance()) return live;
    World& world = World::Current();
    // The new handler registers itself in Awake, so that must have run by the time Instantiate
    // returns for the line below to find it.
    world.Instantiate(world.Library().LoadTemplate(AudioHandler::TEMPLATE), nullptr);
    return AudioHandler::Instance();
}

}  // namespace arc
