#pragma once
// The release check of the game's sounds and music: length, peak and RMS level of every file, and
// for looping ones whether the wrap from the last sample to the first is as smooth as the rest.

#include <iosfwd>
#include <string>
#include <vector>

namespace arc::assetgen {

enum class AudioKind { Sound, Loop, Music };  // Music loops too, and is stored as OGG

struct AudioEntry {
    AudioKind kind = AudioKind::Sound;
    std::string name;
};

// Reads the audio list (lines "sound|loop|music NAME", '#' comments); throws std::runtime_error
// naming file and line on anything else.
std::vector<AudioEntry> ReadAudioList(const std::string& path);

// The file an entry is built into: NAME.wav, or NAME.ogg for music.
std::string AudioFileName(const AudioEntry& entry);

// Prints one row per file and a verdict per failed rule; returns the number of failures.
int CheckAudio(const std::vector<AudioEntry>& entries, const std::string& directory, std::ostream& out);

}  // namespace arc::assetgen
