#pragma once
// The data a score file describes: instruments, the notes they play and the song-wide settings
// (tempo, length, loop, loudness, effects). Filled by ScoreParser, consumed by Renderer.

#include <string>
#include <vector>

namespace arc::assetgen {

enum class Waveform { Sine, Triangle, Saw, Square, Noise, Fm, Pluck };

// One sound source inside an instrument; several are summed.
struct OscillatorSpec {
    Waveform wave = Waveform::Sine;
    double level = 1.0;
    double semitones = 0.0;    // offset from the played note
    double detuneCents = 0.0;  // total spread of the unison voices
    int voices = 1;            // unison copies
    double duty = 0.5;         // square: share of the period spent high
    double fmRatio = 1.0;      // fm: modulator frequency / carrier frequency
    double fmIndex = 0.0;      // fm: modulation depth in radians at the note's start
    double fmDecay = 0.0;      // fm: seconds for the depth to fall to a third; 0 keeps it
    double damping = 0.5;      // pluck: 0 bright and long, 1 dull and short
};

struct EnvelopeSpec {
    double attack = 0.005;  // seconds, linear rise
    double decay = 0.1;     // seconds to settle at the sustain level
    double sustain = 1.0;   // level while the note is held
    double release = 0.05;  // seconds from note-off to silence
    bool linear = false;    // linear release (makes loop cross-fades exact)
};

enum class FilterMode { None, LowPass, HighPass, BandPass };

struct FilterSpec {
    FilterMode mode = FilterMode::None;
    double cutoff = 20000.0;  // Hz
    double resonance = 0.0;   // 0 .. 0.95
    double envAmount = 0.0;   // Hz added at the envelope's peak
    double envAttack = 0.0;   // seconds
    double envDecay = 0.2;    // seconds
    double keytrack = 0.0;    // 1: cutoff follows the note's pitch
};

struct InstrumentSpec {
    std::string name;
    std::vector<OscillatorSpec> oscillators;
    EnvelopeSpec envelope;
    FilterSpec filter;
    double pitchFrom = 0.0;      // semitones above the note at its start ...
    double pitchTime = 0.0;      // ... gliding down over about this many seconds
    double vibratoRate = 0.0;    // Hz
    double vibratoCents = 0.0;
    double vibratoDelay = 0.0;   // seconds before the vibrato is at full depth
    double tremoloRate = 0.0;    // Hz
    double tremoloDepth = 0.0;   // 0 .. 1
    double gain = 0.5;
    double gate = 1.0;           // share of the written length the note is held
    double echoSend = 0.0;
    double reverbSend = 0.0;
    int key = 69;                // MIDI note a drum hit plays (drum patterns have no pitch)
};

struct NoteEvent {
    double startBeat = 0.0;
    double lengthBeats = 0.0;
    int midiNote = 69;
    double velocity = 1.0;
    int instrument = 0;
};

struct EchoSpec {
    double beats = 0.0;  // 0: no echo
    double feedback = 0.3;
    double tone = 3000.0;  // Hz, low-pass on the repeats
};

struct ReverbSpec {
    double size = 0.0;  // 0: no reverb; up to 1
    double damping = 0.4;
};

struct Score {
    std::string sourceName;
    double sampleRate = 44100.0;
    double tempo = 120.0;  // beats per minute
    int meter = 4;         // beats per bar; 0 turns the bar checks off
    double lengthBeats = 0.0;
    bool loop = false;
    bool hasLoudness = false;
    double loudnessDb = -18.0;  // target RMS of the whole piece
    double peakDb = -3.0;       // target peak when no loudness is given
    EchoSpec echo;
    ReverbSpec reverb;
    std::vector<InstrumentSpec> instruments;
    std::vector<NoteEvent> notes;

    double SamplesPerBeat() const { return sampleRate * 60.0 / tempo; }
};

}  // namespace arc::assetgen
