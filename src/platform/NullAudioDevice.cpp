/*
 * Plays clips as bookkeeping only: Play puts a voice in a map, and Update moves it on by elapsed
 * time until it ends and leaves the map. IsPlaying is plain membership in that map, so stopping a
 * voice and letting it run out look the same to a caller. Calls with an id that is no longer there
 * do nothing, and SamplePosition then gives 0.
 */
#include "platform/NullAudioDevice.h"

#include "platform/Time.h"

namespace arc {

AudioClip NullAudioDevice::LoadClip(const std::string& path) {
    AudioClip clip;
    clip.name = path;
    // Clips and voices draw from the same counter, so a clip id never equals a voice id from this
    // device.
    clip.id = nextId++;
    clip.samples = 44100;  // the silent device does not decode; a clip lasts a second
    return clip;
}

VoiceId NullAudioDevice::Play(const AudioClip& clip, const VoiceParams& params) {
    const VoiceId id = nextId++;
    voices[id] = Voice{clip, params, false, static_cast<double>(params.startSample)};
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) { voices.erase(voice); }
void NullAudioDevice::Pause(VoiceId voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = true;
}
void NullAudioDevice::Resume(VoiceId voice) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.paused = false;
}
void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.params.volume = volume;
}
void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices.find(voice); it != voices.end()) it->second.params.pitch = pitch;
}
bool NullAudioDevice::IsPlaying(VoiceId voice) { return voices.count(voice) != 0; }
int NullAudioDevice::SamplePosition(VoiceId voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? 0 : static_cast<int>(it->second.position);
}

void NullAudioDevice::Update() {
    if (allPaused) return;
    const double dt = Time::UnscaledDeltaTime();
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        // With a clip frequency of 44100, pitch 2 and a dt of 0.25 the voice moves on 22050
        // samples.
        if (!v.paused) v.position += dt * v.clip.frequency * v.params.pitch;
        if (v.position >= v.clip.samples) {
            // The length test keeps a looping clip of no samples out of the subtraction below,
            // which would never end.
            if (v.params.loop && v.clip.samples > 0) {
                while (v.position >= v.clip.samples) v.position -= v.clip.samples;
            } else {
                it = voices.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace arc
