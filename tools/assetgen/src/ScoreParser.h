#pragma once
// Reads a score file (the text format described in resources/audio/README.md) into a Score.
// Every mistake is reported as a ScoreError whose text is "file:line: what was expected".

#include "Score.h"

#include <stdexcept>
#include <string>

namespace arc::assetgen {

class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the whole text; `sourceName` is used in error messages.
Score ParseScore(const std::string& text, const std::string& sourceName);

// Reads and parses a file; throws ScoreError when it cannot be read.
Score ParseScoreFile(const std::string& path);

// "C4" = 60, "A4" = 69, "F#3", "Bb2"; -1 when the text is no note name.
int NoteNameToMidi(const std::string& text);

}  // namespace arc::assetgen
