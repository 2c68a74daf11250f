/*
 * Ties the words of a score to the members they set, so that the parser can store a value without
 * a branch for each key. Each FieldTable is walked from end to end by the parser's ReadFields,
 * while the maps are looked up by one word of a line. A FieldTable holds pointers to double
 * members only, so a flag, a count or a name has to be handled by the parser itself. The tables
 * are inline, so including the header in several sources still gives one object of each.
 */
#pragma once
// The keywords of the score format and the fields they set, in one place (the format itself is
// described in resources/audio/README.md).

#include "Score.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace arc::assetgen {

// A key of a directive and the field of T it sets.
template <typename T>
using FieldTable = std::vector<std::pair<const char*, double T::*>>;

// The order here is also the order in which an error message lists the accepted keys.
inline const FieldTable<OscillatorSpec> WAVE_KEYS = {
    {"level", &OscillatorSpec::level}, {"semitones", &OscillatorSpec::semitones},
    {"detune", &OscillatorSpec::detuneCents}, {"duty", &OscillatorSpec::duty}, {"ratio", &OscillatorSpec::fmRatio},
    {"index", &OscillatorSpec::fmIndex}, {"decay", &OscillatorSpec::fmDecay}, {"damping", &OscillatorSpec::damping}};
inline const FieldTable<EnvelopeSpec> ENVELOPE_KEYS = {
    {"attack", &EnvelopeSpec::attack}, {"decay", &EnvelopeSpec::decay}, {"sustain", &EnvelopeSpec::sustain},
    {"release", &EnvelopeSpec::release}};
inline const FieldTable<FilterSpec> FILTER_KEYS = {
    {"cutoff", &FilterSpec::cutoff}, {"resonance", &FilterSpec::resonance}, {"envelope", &FilterSpec::envAmount},
    {"attack", &FilterSpec::envAttack}, {"decay", &FilterSpec::envDecay}, {"keytrack", &FilterSpec::keytrack}};
// The outer key is the first word of an instrument line, the inner table its key=number words:
// "vibrato rate=5" sets vibratoRate and leaves the depth and delay as they were.
inline const std::map<std::string, FieldTable<InstrumentSpec>> MODULATION_KEYS = {
    {"pitch", {{"from", &InstrumentSpec::pitchFrom}, {"time", &InstrumentSpec::pitchTime}}},
    {"vibrato", {{"rate", &InstrumentSpec::vibratoRate}, {"depth", &InstrumentSpec::vibratoCents},
                 {"delay", &InstrumentSpec::vibratoDelay}}},
    {"tremolo", {{"rate", &InstrumentSpec::tremoloRate}, {"depth", &InstrumentSpec::tremoloDepth}}}};
// These settings take a bare number after the word, as in "gain 0.5", not key=number.
inline const std::map<std::string, double InstrumentSpec::*> LEVEL_KEYS = {
    {"gain", &InstrumentSpec::gain}, {"gate", &InstrumentSpec::gate}, {"echo", &InstrumentSpec::echoSend},
    {"reverb", &InstrumentSpec::reverbSend}};
inline const FieldTable<EchoSpec> ECHO_KEYS = {
    {"beats", &EchoSpec::beats}, {"feedback", &EchoSpec::feedback}, {"tone", &EchoSpec::tone}};
inline const FieldTable<ReverbSpec> REVERB_KEYS = {{"size", &ReverbSpec::size}, {"damping", &ReverbSpec::damping}};
inline const std::map<std::string, Waveform> WAVES = {
    {"sine", Waveform::Sine}, {"triangle", Waveform::Triangle}, {"saw", Waveform::Saw}, {"square", Waveform::Square},
    {"noise", Waveform::Noise}, {"fm", Waveform::Fm}, {"pluck", Waveform::Pluck}};
inline const std::map<std::string, FilterMode> FILTER_MODES = {
    {"lowpass", FilterMode::LowPass}, {"highpass", FilterMode::HighPass}, {"bandpass", FilterMode::BandPass}};

}  // namespace arc::assetgen
