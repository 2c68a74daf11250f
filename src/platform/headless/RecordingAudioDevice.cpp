/*
 * Logs each command in calls and hands it to NullAudioDevice, which keeps the voices. The log
 * therefore shows what was asked for, while LiveVoices() and Find() read the voices map and show
 * what came of it. Count() and CallsOf() filter the log by kind.
 */
#include "platform/headless/RecordingAudioDevice.h"

namespace arc {

namespace {
// Starts a log entry with the kind and voice; callers fill in the fields their command uses.
// Commands that concern no single voice pass 0.
AudioCall Call(AudioCall::Kind kind, VoiceId voice) {
    AudioCall call;
    call.kind = kind;
    call.voice = voice;
    return call;
}
}  // namespace

AudioClip RecordingAudioDevice::LoadClip(const std::string& path) {
    AudioCall call = Call(AudioCall::Kind::LoadClip, 0);
    call.clip = path;
    calls.push_back(std::move(call));
    return NullAudioDevice::LoadClip(path);
}

VoiceId RecordingAudioDevice::Play(const AudioClip& clip, const VoiceParams& params) {
    // Play goes to the base class first, unlike the other commands, because the entry needs the
    // voice id that the base returns.
    AudioCall call = Call(AudioCall::Kind::Play, NullAudioDevice::Play(clip, params));
    call.clip = clip.name;
    call.params = params;
    calls.push_back(std::move(call));
    // call has been moved from, so the id is read from the stored entry.
    return calls.back().voice;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    // Logged without asking whether the voice is still live, so a stop for an ended voice shows up
    // too. Naming the base class below keeps the call from coming back to this override.
    calls.push_back(Call(AudioCall::Kind::Stop, voice));
    NullAudioDevice::Stop(voice);
}

void RecordingAudioDevice::Pause(VoiceId voice) {
    calls.push_back(Call(AudioCall::Kind::Pause, voice));
    NullAudioDevice::Pause(voice);
}

void RecordingAudioDevice::Resume(VoiceId voice) {
    calls.push_back(Call(AudioCall::Kind::Resume, voice));
    NullAudioDevice::Resume(voice);
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
    AudioCall call = Call(AudioCall::Kind::SetVolume, voice);
    call.value = volume;
    calls.push_back(std::move(call));
    NullAudioDevice::SetVolume(voice, volume);
}

void RecordingAudioDevice::SetPitch(VoiceId voice, float pitch) {
    AudioCall call = Call(AudioCall::Kind::SetPitch, voice);
    call.value = pitch;
    calls.push_back(std::move(call));
    NullAudioDevice::SetPitch(voice, pitch);
}

void RecordingAudioDevice::SetMasterMute(bool muted) {
    AudioCall call = Call(AudioCall::Kind::SetMasterMute, 0);
    call.on = muted;
    calls.push_back(std::move(call));
    NullAudioDevice::SetMasterMute(muted);
}

void RecordingAudioDevice::PauseAll(bool paused) {
    AudioCall call = Call(AudioCall::Kind::PauseAll, 0);
    call.on = paused;
    calls.push_back(std::move(call));
    NullAudioDevice::PauseAll(paused);
}

std::vector<VoiceId> RecordingAudioDevice::LiveVoices() const {
    std::vector<VoiceId> live;
    for (const auto& [id, voice] : voices) live.push_back(id);  // ids grow with every start
    return live;
}

// Returns a snapshot: later changes to the voice do not reach it, and a voice no longer in the map
// gives no value.
std::optional<VoiceState> RecordingAudioDevice::Find(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return std::nullopt;
    const Voice& v = it->second;
    return VoiceState{v.clip.name, v.params, v.paused, static_cast<int>(v.position)};
}

int RecordingAudioDevice::Count(AudioCall::Kind kind) const {
    int n = 0;
    for (const AudioCall& call : calls) n += call.kind == kind ? 1 : 0;
    return n;
}

std::vector<AudioCall> RecordingAudioDevice::CallsOf(AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    for (const AudioCall& call : calls)
        if (call.kind == kind) out.push_back(call);
    return out;
}

}  // namespace arc
