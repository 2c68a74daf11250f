// assetgen: builds the game's sounds and music from score files and checks them, and writes the
// image manifest and contact sheet. Run without arguments for the list of modes.

#include "AudioCheck.h"
#include "AudioFile.h"
#include "ImageList.h"
#include "Renderer.h"
#include "ScoreParser.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace arc::assetgen;

// Returns 2, so that a script can tell a wrong call from a failed run, which gives 1.
int Usage() {
    std::cerr << "usage:\n"
                 "  assetgen synth SCORE OUT.wav                      render a score to 16-bit mono WAV\n"
                 "  assetgen check AUDIO_LIST AUDIO_DIR                list lengths and levels, check loops\n"
                 "  assetgen manifest IMAGE_LIST IMAGE_DIR OUT.txt     write the image manifest\n"
                 "  assetgen sheet IMAGE_LIST IMAGE_DIR OUT.svg HREF   write the contact sheet\n";
    return 2;
}

// Opening empties an existing file. A failure is thrown and reaches the user through main.
std::ofstream OpenOutput(const std::string& path) {
    std::ofstream out(path);
    if (!out) throw std::runtime_error(path + ": cannot be written");
    return out;
}

// A mode runs only with its exact number of arguments; an unknown mode or a wrong count falls
// through to the usage text.
int Run(const std::vector<std::string>& args) {
    const std::string mode = args.empty() ? "" : args[0];
    if (mode == "synth" && args.size() == 3) {
        const Score score = ParseScoreFile(args[1]);
        WriteWav(args[2], RenderScore(score), static_cast<int>(score.sampleRate));
        return 0;
    }
    if (mode == "check" && args.size() == 3)
        return CheckAudio(ReadAudioList(args[1]), args[2], std::cout) == 0 ? 0 : 1;
    if (mode == "manifest" && args.size() == 4) {
        // Opened before the list is read, so an unwritable path is reported first.
        std::ofstream out = OpenOutput(args[3]);
        WriteManifest(ReadImageList(args[1]), args[2], out);
        return 0;
    }
    if (mode == "sheet" && args.size() == 5) {
        std::ofstream out = OpenOutput(args[3]);
        WriteContactSheet(ReadImageList(args[1]), args[2], args[4], out);
        return 0;
    }
    return Usage();
}

}  // namespace

// Skips the program name. ScoreError derives from std::runtime_error, so parse mistakes are caught
// here as well and printed with their file and line.
int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
