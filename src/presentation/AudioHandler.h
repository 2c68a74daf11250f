#pragma once
// The one sound player of the game: short effects and one music track at a time, with fades.
//
//   AudioHandler::Instance()->PlayCommonButtonClick();
//   AudioHandler::Instance()->PlayMusic(AudioHandler::MusicClip::RaceMusic, raceMusic, 1.0f, 1323000);
//
// Made once at start-up from the template "templates/AudioHandler" (EnsureAudioHandler) and kept
// across scene changes; any further copy destroys its own object when it is created. The handler
// works on four sound channels of its object, taken in order (missing ones are added):
//   1 audioSource              effects at pitch 1
//   2 otherPitchAudioSource    effects at any other pitch (the pitch is set on the whole channel)
//   3, 4 musicSource[0], [1]   music, both looping; a new track starts on the channel not used
//                              last, so the old one can fade out meanwhile
// Asking for the track that is playing (or waiting for its delayed start) changes nothing.
//
// Fades run on game time, once a frame: they stand still while the time scale is 0. Each music
// channel has at most one fade; a new fade, or a new track on that channel, ends the old fade.
// The stored preference "SOUND" (1 on, the default; 0 off) is read once, before the first
// frame; the settings screen calls Mute and Unmute. Muted channels stay silent for everything
// started on them until Unmute.
//
// The player's volumes: "MUSIC_VOLUME" and "EFFECTS_VOLUME" (whole percent, default 100) are read
// before the first frame too and become the gain of the two music channels and of the two effect
// channels; the fades work on the channels' own volume below that gain, so a fade never undoes
// the player's level and a level change takes effect at once, mid-fade included.
#include <array>

#include "platform/Component.h"
#include "platform/Resources.h"

namespace arc {

class AudioSource;

class AudioHandler : public Component {
    static bool& RunMutedFlag() {
        static bool muted = false;
        return muted;
    }

public:
    enum class MusicClip { None = 0, MenuMusic = 1, RaceMusic = 2, ResultMusic = 3 };

    static constexpr const char* PREF_SOUND = "SOUND";
    static constexpr const char* PREF_MUSIC_VOLUME = "MUSIC_VOLUME";
    static constexpr const char* PREF_EFFECTS_VOLUME = "EFFECTS_VOLUME";
    static constexpr int DEFAULT_VOLUME_PERCENT = 100;
    static constexpr const char* TEMPLATE = "templates/AudioHandler";
    static constexpr float CONFIRM_PITCH = 1.2f;
    static constexpr float MENU_MUSIC_DELAY = 0.5f;

    // The live handler, or null before the first one is made.
    static AudioHandler* Instance();
    // The run was started silenced (--mute): nothing is heard, whatever the "SOUND" preference.
    static void SetRunMuted(bool muted) { RunMutedFlag() = muted; }
    static bool IsRunMuted() { return RunMutedFlag(); }
    // Sound is heard: the preference is on and the run is not silenced.
    static bool IsSoundOn();

    AudioSource* audioSource = nullptr;
    AudioSource* otherPitchAudioSource = nullptr;
    std::array<AudioSource*, 2> musicSource{};
    const AudioClip* commonButtonClick = nullptr;
    const AudioClip* backButtonClick = nullptr;
    const AudioClip* confirmButtonClick = nullptr;
    const AudioClip* popupMessage = nullptr;
    const AudioClip* pageSwoosh = nullptr;
    const AudioClip* menuMusic = nullptr;
    const AudioClip* rewardJingle = nullptr;
    MusicClip lastPlayedMusicClip = MusicClip::None;
    int lastUsedMusicSource = 0;

    void PlayCommonButtonClick();
    void PlayBackButtonClick();
    // On channel 2 at CONFIRM_PITCH.
    void PlayConfirmButtonClick();
    void PlayPopupMessage();
    void PlayPageSwoosh();
    void PlayRewardJingle();
    // Once: on channel 1 when pitch is exactly 1, else on channel 2 at that pitch.
    void PlaySoundEffect(const AudioClip* clip, float pitch);

    void PlayMenuMusic();
    // Starts the track on the other music channel (stopping whatever that channel held) after
    // `delay` seconds (0: at once), from sample `startSample`; the channel used before is left
    // alone. Nothing happens when clipEnum is the track playing now.
    void PlayMusic(MusicClip clipEnum, const AudioClip* clip, float delay, int startSample);
    // Forgets the track and stops the last used music channel at once.
    void StopMusic();
    // Fades the last used music channel out over fadeTime seconds (at once for 0 or less), then
    // stops it. The track stays remembered, but a stopped channel no longer counts as playing it.
    void StopMusicAndFadeOut(float fadeTime);
    // The same fade, then the channel is paused where it is.
    void PauseMusic(float fadeOutTime);
    // Resumes the last used music channel at once and fades it in from silence over fadeInTime.
    void UnpauseMusic(float fadeInTime);

    void Mute();
    void Unmute();

    // The player's levels, 0..1 (clamped). Not stored: the settings screen keeps the preferences.
    void SetMusicVolume(float level);
    void SetEffectsVolume(float level);
    float MusicVolume() const { return musicVolume; }
    float EffectsVolume() const { return effectsVolume; }
    // A stored percent as a level: 0..100 -> 0..1, clamped.
    static float LevelOfPercent(int percent);

protected:
    void Awake() override;
    void Start() override;

private:
    void TakeChannels();
    void PlayOnce(AudioSource* channel, const AudioClip* clip);
    bool MusicIsPlaying() const;
    void StartFade(int channel, Sequence fade);
    Sequence FadeOut(int channel, float fadeTime, bool pauseAtEnd);
    Sequence FadeIn(int channel, float fadeTime);
    void SetMuteAll(bool on);

    bool duplicate = false;  // a second copy, waiting to be freed
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
};

// Makes the handler from its template (into the objects that survive scene changes) unless one
// exists; returns the live handler. Call once the engine runs, before the first scene.
AudioHandler* EnsureAudioHandler();

}  // namespace arc
