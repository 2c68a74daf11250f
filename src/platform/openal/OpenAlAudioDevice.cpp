#include "platform/openal/OpenAlAudioDevice.h"

#include <cstdio>
#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/AudioDecode.h"
#include "platform/Log.h"
#include "platform/NullAudioDevice.h"

namespace arc {

namespace {

constexpr uint32_t SERIAL_LIMIT = UINT32_MAX / OpenAlAudioDevice::VOICE_COUNT;  // keeps ids non-zero
constexpr float MIN_AL_PITCH = 0.001f;  // OpenAL refuses a pitch of 0
constexpr int STREAM_BUFFER_FRAMES = 16384;  // about a third of a second at 44.1 kHz: a second queued

// While a device is opened: OpenAL Soft's own log off, and the messages the system sound library
// (ALSA) prints straight to standard error when there is no card hidden, unless the user set
// ALSOFT_LOGLEVEL to see them. The browser's OpenAL prints nothing.
#if defined(__EMSCRIPTEN__)
class QuietOpening {
public:
    QuietOpening() {}
};
#else
class QuietOpening {
public:
    QuietOpening() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Flushed before the switch so that text already buffered reaches the real stream. The
        // destructor flushes before switching back, so that text buffered meanwhile goes to the
        // sink.
        std::fflush(stderr);
        const int sink = ::open("/dev/null", O_WRONLY);
        if (sink < 0) return;
        // If dup fails, saved stays negative, standard error is left as it is and the destructor
        // does nothing.
        saved = ::dup(STDERR_FILENO);
        if (saved >= 0) ::dup2(sink, STDERR_FILENO);
        ::close(sink);
    }
    ~QuietOpening() {
        if (saved < 0) return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    // A copy would restore and close the same descriptor a second time.
    QuietOpening(const QuietOpening&) = delete;
    QuietOpening& operator=(const QuietOpening&) = delete;

private:
    int saved = -1;
};
#endif

}  // namespace

OpenAlAudioDevice::Stream::~Stream() { alDeleteBuffers(Stream::BUFFERS, names); }

// ---------------------------------------------------------------- opening and closing

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Create(std::string& whyNot) {
#if defined(__EMSCRIPTEN__)
    (void)whyNot;
    return CreateOpeningLater();
#else
    std::unique_ptr<OpenAlAudioDevice> opened(new OpenAlAudioDevice());
    if (!opened->Open(whyNot)) return nullptr;
    return opened;
#endif
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::CreateOpeningLater() {
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice());
}

OpenAlAudioDevice::OpenAlAudioDevice() = default;

bool OpenAlAudioDevice::Open(std::string& whyNot) {
    {
        [[maybe_unused]] const QuietOpening quiet;
        device = alcOpenDevice(nullptr);
        if (device) context = alcCreateContext(device, nullptr);
    }
    if (!device) {
        whyNot = "no sound output device could be opened";
        return false;
    }
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        whyNot = "the sound device refused a playback context";
        return false;
    }
    if (!CreateSources(whyNot)) return false;
    if (masterMuted) alListenerf(AL_GAIN, 0.0f);
    return true;
}

bool OpenAlAudioDevice::Ready() {
    if (silent) return false;
    if (context) return true;
    std::string whyNot;
    if (Open(whyNot)) return true;
    Debug::Log("no sound device (" + whyNot + "); playing silently");
    silent = std::make_unique<NullAudioDevice>();
    silent->SetMasterMute(masterMuted);
    silent->PauseAll(allPaused);
    return false;
}

bool OpenAlAudioDevice::CreateSources(std::string& whyNot) {
    for (Slot& slot : slots) {
        alGenSources(1, &slot.source);
        if (alGetError() != AL_NO_ERROR) {
            // 0 marks a slot without a source, which the destructor skips.
            slot.source = 0;
            whyNot = "the sound device has too few voices";
            return false;
        }
        // Every sound is heard as it is, wherever a listener might be: no placement, no distance.
        alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(slot.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    return true;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    if (!context) return;  // never opened
    for (Slot& slot : slots) {
        if (!slot.source) continue;
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        slot.stream.reset();
        alDeleteSources(1, &slot.source);
    }
    for (const Clip& clip : clips)
        if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

std::string OpenAlAudioDevice::DeviceName() const {
    const ALCchar* name = device ? alcGetString(device, ALC_DEVICE_SPECIFIER) : nullptr;
    return name ? name : "";
}

// ---------------------------------------------------------------- clips

AudioClip OpenAlAudioDevice::LoadClip(const std::string& path) {
    AudioClip clip;
    clip.name = path;
    const SoundInfo info = ReadSoundFileInfo(path);
    if (!info.Ok()) {
        Debug::LogError("cannot play the sound " + path + ": " + info.error);
        return clip;
    }
    Clip kept;
    kept.path = path;
    kept.frames = info.frames;
    kept.channels = info.channels;
    kept.frequency = info.frequency;
    // Long music stays compressed; a voice decodes it as it plays.
    kept.streamed = info.ogg && info.frames >= STREAM_SECONDS * info.frequency;
    clips.push_back(std::move(kept));
    // With its scene, once the game runs (music waits for its first play: it is only opened then).
    if (FirstFrameDrawn() && !clips.back().streamed && Ready() && !ReadOnFirstPlay(clips.back())) return clip;
    const Clip& known = clips.back();
    clip.id = static_cast<uint32_t>(clips.size());
    clip.samples = known.frames;
    clip.frequency = known.frequency;
    clip.channels = known.channels;
    return clip;
}

OpenAlAudioDevice::Clip* OpenAlAudioDevice::FindClip(uint32_t id) {
    return id >= 1 && id <= clips.size() ? &clips[id - 1] : nullptr;
}

// The clip's sound, read once (on its first play, or as it loads once the frames run): decoded
// into its buffer, or a streamed clip's file kept. False (said once in the log) when the file no
// longer reads.
bool OpenAlAudioDevice::ReadOnFirstPlay(Clip& clip) {
    if (clip.broken) return false;
    if (clip.buffer || !clip.bytes.empty()) return true;
    std::vector<uint8_t> bytes;
    std::string why = ReadSoundFile(clip.path, bytes);
    if (why.empty() && clip.streamed) {
        streamedBytes += bytes.size();
        clip.bytes = std::move(bytes);
        return true;
    }
    DecodedAudio sound = why.empty() ? DecodeAudio(bytes.data(), bytes.size()) : DecodedAudio{{}, 0, 0, why};
    bytes = {};
    if (!sound.Ok()) {
        clip.broken = true;
        Debug::LogError("cannot play the sound " + clip.path + ": " + sound.error);
        return false;
    }
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto size = static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t));
    alBufferData(buffer, format, sound.samples.data(), size, sound.frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        clip.broken = true;
        Debug::LogError("the sound device could not take the sound " + clip.path);
        return false;
    }
    decodedBytes += static_cast<size_t>(size);
    clip.buffer = buffer;
    // What was decoded is what plays, should the file have changed since it was loaded.
    clip.frames = sound.Frames();
    clip.channels = sound.channels;
    clip.frequency = sound.frequency;
    return true;
}

// ---------------------------------------------------------------- voices

OpenAlAudioDevice::Slot* OpenAlAudioDevice::Find(VoiceId voice) {
    if (voice == 0) return nullptr;
    // Undoes the id that Play builds as serial * VOICE_COUNT + index + 1. Were VOICE_COUNT 4,
    // serial 3 in slot 2 would give 15, and (15 - 1) % 4 is 2. The comparison then rejects an id
    // whose slot has been freed or reused since.
    Slot& slot = slots[(voice - 1) % VOICE_COUNT];
    return slot.voice == voice ? &slot : nullptr;
}

// An empty slot wins outright; otherwise the oldest voice that does not loop is cut off, paused or
// not. When every slot loops, the result is null.
OpenAlAudioDevice::Slot* OpenAlAudioDevice::FreeSlot() {
    Slot* oldest = nullptr;
    for (Slot& slot : slots) {
        if (slot.voice == 0) return &slot;
        // Ids grow with every start (until they wrap, very rarely): the smallest is the oldest.
        if (!slot.looping && (!oldest || slot.voice < oldest->voice)) oldest = &slot;
    }
    if (oldest) Release(*oldest);
    return oldest;
}

void OpenAlAudioDevice::Release(Slot& slot) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.stream.reset();
    slot.voice = 0;
    slot.paused = slot.held = false;
}

ALint OpenAlAudioDevice::State(const Slot& slot) const {
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    return state;
}

VoiceId OpenAlAudioDevice::Play(const AudioClip& audioClip, const VoiceParams& params) {
    if (!Ready()) return silent->Play(audioClip, params);
    Clip* clip = FindClip(audioClip.id);
    if (!clip || !ReadOnFirstPlay(*clip)) return 0;
    if (clip->streamed) return PlayStreamed(*clip, params);
    int start = params.startSample < 0 ? 0 : params.startSample;
    if (start >= clip->frames) {
        if (!params.loop) return 0;  // starts past its end: already over
        start %= clip->frames;
    }
    Slot* slot = FreeSlot();
    if (!slot) {
        Debug::LogWarning("every voice of the sound device loops; a sound was dropped");
        return 0;
    }
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(clip->buffer));
    alSourcei(slot->source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcei(slot->source, AL_SAMPLE_OFFSET, start);  // applies when the source starts
    return StartSlot(*slot, params, start);
}

// The slot's voice from here on; gain and pitch set, and it sounds unless everything is paused.
VoiceId OpenAlAudioDevice::StartSlot(Slot& slot, const VoiceParams& params, int start) {
    const auto index = static_cast<VoiceId>(&slot - slots.data());
    nextSerial = (nextSerial + 1) % SERIAL_LIMIT;
    std::unique_ptr<Stream> stream = std::move(slot.stream);
    slot = Slot{slot.source, nextSerial * VOICE_COUNT + index + 1, params.loop, false, allPaused, start, std::move(stream)};
    alSourcef(slot.source, AL_GAIN, params.volume < 0.0f ? 0.0f : params.volume);
    alSourcef(slot.source, AL_PITCH, params.pitch < MIN_AL_PITCH ? MIN_AL_PITCH : params.pitch);
    if (!allPaused) alSourcePlay(slot.source);
    return slot.voice;
}

VoiceId OpenAlAudioDevice::PlayStreamed(Clip& clip, const VoiceParams& params) {
    int start = params.startSample < 0 ? 0 : params.startSample;
    if (start >= clip.frames) {
        if (!params.loop) return 0;
        start %= clip.frames;
    }
    auto stream = std::make_unique<Stream>();
    std::string error;
    stream->reader = OggReader::Open(clip.bytes.data(), clip.bytes.size(), error);
    if (!stream->reader) {
        clip.broken = true;
        Debug::LogError("cannot play the sound " + clip.path + ": " + error);
        return 0;
    }
    if (!stream->reader->Seek(start)) return 0;
    alGetError();
    alGenBuffers(Stream::BUFFERS, stream->names);
    if (alGetError() != AL_NO_ERROR) return 0;
    stream->free.assign(stream->names, stream->names + Stream::BUFFERS);
    stream->loop = params.loop;
    stream->nextFrame = start;
    stream->format = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    stream->frequency = clip.frequency;
    stream->pcm.resize(static_cast<size_t>(STREAM_BUFFER_FRAMES) * static_cast<size_t>(clip.channels));
    Slot* slot = FreeSlot();
    if (!slot) {
        Debug::LogWarning("every voice of the sound device loops; a sound was dropped");
        return 0;
    }
    alSourcei(slot->source, AL_BUFFER, 0);
    alSourcei(slot->source, AL_LOOPING, AL_FALSE);  // the stream loops itself, buffer by buffer
    slot->stream = std::move(stream);
    TopUp(*slot);
    return StartSlot(*slot, params, start);
}

// Fills every free buffer of the stream and queues it; at the end of the clip a looping stream
// goes on from its start (a buffer never holds both sides of the loop point).
void OpenAlAudioDevice::TopUp(Slot& slot) {
    Stream& s = *slot.stream;
    while (!s.free.empty() && !s.ended) {
        const int channels = s.reader->Channels();
        int got = s.reader->Read(s.pcm.data(), STREAM_BUFFER_FRAMES);
        if (got == 0) {
            if (!s.loop || !s.reader->Seek(0)) {
                s.ended = true;
                break;
            }
            s.nextFrame = 0;
            got = s.reader->Read(s.pcm.data(), STREAM_BUFFER_FRAMES);
            if (got == 0) {
                s.ended = true;
                break;
            }
        }
        const ALuint buffer = s.free.back();
        s.free.pop_back();
        alBufferData(buffer, s.format, s.pcm.data(), static_cast<ALsizei>(got * channels * 2), s.frequency);
        alSourceQueueBuffers(slot.source, 1, &buffer);
        s.queued.push_back({buffer, s.nextFrame, got});
        s.nextFrame += got;
    }
}

// Takes back the buffers the source has played, refills them, and starts the source again if it
// ran dry before the end (a long stall of the game).
void OpenAlAudioDevice::UpdateStream(Slot& slot) {
    Stream& s = *slot.stream;
    ALint processed = 0;
    alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !s.queued.empty(); --processed) {
        ALuint buffer = s.queued.front().buffer;
        alSourceUnqueueBuffers(slot.source, 1, &buffer);
        s.queued.pop_front();
        s.free.push_back(buffer);
    }
    TopUp(slot);
    const ALint state = State(slot);
    if (state != AL_STOPPED) return;
    if (s.queued.empty()) Release(slot);  // played to its end
    else if (!slot.paused && !slot.held && !allPaused) alSourcePlay(slot.source);
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    if (silent) return silent->Stop(voice);
    if (Slot* slot = Find(voice)) Release(*slot);
}

void OpenAlAudioDevice::Pause(VoiceId voice) {
    if (silent) return silent->Pause(voice);
    Slot* slot = Find(voice);
    if (!slot || slot->paused) return;
    slot->paused = true;
    slot->held = false;  // stays paused when the whole device resumes
    if (!allPaused) alSourcePause(slot->source);
}

void OpenAlAudioDevice::Resume(VoiceId voice) {
    if (silent) return silent->Resume(voice);
    Slot* slot = Find(voice);
    if (!slot || !slot->paused) return;
    slot->paused = false;
    if (allPaused)
        slot->held = true;  // resumes with the whole device
    else
        alSourcePlay(slot->source);
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (silent) return silent->SetVolume(voice, volume);
    if (Slot* slot = Find(voice)) alSourcef(slot->source, AL_GAIN, volume < 0.0f ? 0.0f : volume);
}

void OpenAlAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (silent) return silent->SetPitch(voice, pitch);
    if (Slot* slot = Find(voice)) alSourcef(slot->source, AL_PITCH, pitch < MIN_AL_PITCH ? MIN_AL_PITCH : pitch);
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) {
    if (silent) return silent->IsPlaying(voice);
    const Slot* slot = Find(voice);
    return slot && (State(*slot) != AL_STOPPED || (slot->stream && !slot->stream->queued.empty()));
}

int OpenAlAudioDevice::SamplePosition(VoiceId voice) {
    if (silent) return silent->SamplePosition(voice);
    const Slot* slot = Find(voice);
    if (!slot) return 0;
    if (State(*slot) == AL_INITIAL) return slot->startSample;
    ALint offset = 0;
    alGetSourcei(slot->source, AL_SAMPLE_OFFSET, &offset);
    if (!slot->stream) return offset;
    // A stream's offset counts from its oldest queued buffer.
    for (const Stream::Queued& q : slot->stream->queued) {
        if (offset < q.frames) return q.start + offset;
        offset -= q.frames;
    }
    return slot->stream->nextFrame;
}

// ---------------------------------------------------------------- the whole device

void OpenAlAudioDevice::SetMasterMute(bool muted) {
    masterMuted = muted;  // for an output opened later
    if (silent) silent->SetMasterMute(muted);
    else if (context) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

// Before the output opens there are no voices: only the flag is kept.
void OpenAlAudioDevice::PauseAll(bool paused) {
    if (paused == allPaused) return;
    allPaused = paused;
    if (silent) return silent->PauseAll(paused);
    for (Slot& slot : slots) {
        if (slot.voice == 0) continue;
        if (paused && !slot.paused && State(slot) == AL_PLAYING) {
            alSourcePause(slot.source);
            slot.held = true;
        } else if (!paused && slot.held) {
            alSourcePlay(slot.source);
            slot.held = false;
        }
    }
}

void OpenAlAudioDevice::Update() {
    if (updates < 2) ++updates;
    if (!context && !silent && FirstFrameDrawn()) Ready();
    if (silent) return silent->Update();
    for (Slot& slot : slots) {
        if (slot.voice == 0) continue;
        if (slot.stream) UpdateStream(slot);
        else if (State(slot) == AL_STOPPED) Release(slot);
    }
}

}  // namespace arc
