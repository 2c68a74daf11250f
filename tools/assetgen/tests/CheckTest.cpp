// The release check of the audio files and the image list it shares a format style with.

#include "AudioCheck.h"
#include "AudioFile.h"
#include "ImageList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace arc::assetgen {
namespace {

// Gives each test an empty directory to write WAV files into and removes it afterwards.
class AudioCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's files.
        directory = std::filesystem::temp_directory_path() / ("assetgen-check-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    // A loop of whole sine cycles; `cycles` a fraction off whole leaves a step at the wrap.
    void WriteSineLoop(const std::string& name, double cycles, double amplitude) {
        // One second at 44100 Hz, so the number of cycles is also the frequency in hertz.
        std::vector<float> samples(44100);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(amplitude * std::sin(6.283185307179586 * cycles * i / samples.size()));
        WriteWav((directory / (name + ".wav")).string(), samples, 44100);
    }

    // Checks one file as a loop; the printed report is dropped and only the result is compared.
    int Check(const std::string& name) {
        std::ostringstream out;
        return CheckAudio({{AudioKind::Loop, name}}, directory.string(), out);
    }

    std::filesystem::path directory;
};

TEST_F(AudioCheckTest, PassesALoopOfWholeCycles) {
    WriteSineLoop("smooth", 220.0, 0.5);
    EXPECT_EQ(Check("smooth"), 0);
}

TEST_F(AudioCheckTest, FailsALoopThatClicksAtTheWrap) {
    // After 220.4 cycles the wave stands near 0.5 * sin(0.4 turns) = 0.29 and jumps back to 0,
    // while neighbouring samples differ by at most about 0.016.
    WriteSineLoop("click", 220.4, 0.5);
    EXPECT_EQ(Check("click"), 1);
}

TEST_F(AudioCheckTest, FailsAFileThatPeaksAboveMinusOneDecibel) {
    // 0.95 is about -0.4 dBFS; the whole number of cycles leaves the peak as the only reason to
    // fail.
    WriteSineLoop("loud", 220.0, 0.95);
    EXPECT_EQ(Check("loud"), 1);
}

TEST(ImageList, ReadsNamesAndNineSliceBordersAndRejectsOtherWords) {
    const auto path = std::filesystem::temp_directory_path() / "assetgen-images.txt";
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the list is read.
    std::ofstream(path) << "# comment\ncar\nui/panel slice 44 40 44 48\n";
    const std::vector<ImageEntry> entries = ReadImageList(path.string());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0].sliced);
    EXPECT_EQ(entries[1].name, "ui/panel");
    EXPECT_EQ(entries[1].slice[3], 48);
    std::ofstream(path) << "ui/panel nine 1 2 3 4\n";
    EXPECT_THROW(ReadImageList(path.string()), std::runtime_error);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace arc::assetgen
