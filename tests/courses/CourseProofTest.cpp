// The proof that every challenge of every course can be cleared: tests/courses/replays holds,
// for each course and each of its five challenges, a lap the course solver found
// (<course-slug>-challenge-<n>.replay). Each is played through the real race scene, headless,
// against the game's own catalogue and scenes, and must finish with a lap that clears its
// challenge; and every course of the catalogue must have its five challenges and their proofs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "../race/RaceTestCourse.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"

namespace arc {
namespace {

std::string Slug(const std::string& name) { return RaceReplay::CourseSlug(name); }

// The names are sorted because a directory iterator gives no fixed order and the binary_search in
// the catalogue test needs one. The list is also built while gtest sets up the suite, so a folder
// that does not exist gives an empty list instead of an exception.
std::vector<std::string> ProofFiles() {
    std::vector<std::string> files;
    if (!std::filesystem::exists(ARC_PROOF_DIR)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(ARC_PROOF_DIR))
        if (entry.path().extension() == ".replay") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class CourseProof : public ::testing::TestWithParam<std::string> {};

TEST_P(CourseProof, TheLapFinishesAndClearsItsChallenge) {
    const std::string file = GetParam();
    // The last "-challenge-" is the one that splits the name. In
    // "palm-island-1-challenge-3.replay" it sits at 13, so the slug is the first 13 characters and
    // the id is the 11 characters from 14, "challenge-3", with the extension cut off.
    const size_t at = file.rfind("-challenge-");
    ASSERT_NE(at, std::string::npos) << "named <course-slug>-challenge-<n>.replay";
    const std::string id = file.substr(at + 1, file.size() - at - 1 - std::string(".replay").size());
    const RaceReplay replay = RaceReplay::Load(std::string(ARC_PROOF_DIR) + "/" + file);
    EXPECT_EQ(Slug(replay.course), file.substr(0, at)) << "the file is named for its course";

    test::RaceWorld world("");
    // This comes after the world is built and before the first catalogue lookup, so that the lap
    // and the challenge search below both use the game's own catalogue and not one installed
    // earlier.
    CourseHandler::Reset();
    const ReplayOutcome played = RaceReplayPlayer::Play(*world.race, replay);
    ASSERT_EQ(played.ending, "finished") << played.ToJson();
    EXPECT_TRUE(played.matchesRecording) << played.ToJson();
    const auto course = CourseHandler::Instance().GetCourseData(replay.course);
    ASSERT_NE(course, nullptr);
    // The lap is judged by what the playback produced, not by figures stored in the replay. An
    // unfinished run has already stopped at the assertion above.
    const CourseLapStatistics lap(played.lapTime, played.turns, played.flags);
    const auto challenge = std::find_if(course->challenges.begin(), course->challenges.end(),
                                        [&id](const CourseChallenge& c) { return c.GetId() == id; });
    ASSERT_NE(challenge, course->challenges.end()) << replay.course << " has no " << id;
    EXPECT_TRUE(challenge->IsChallengeCleared(lap)) << replay.course << " " << id << ": " << challenge->GetDescription()
                                                   << " not cleared by " << played.ToJson();
}

INSTANTIATE_TEST_SUITE_P(Replays, CourseProof, ::testing::ValuesIn(ProofFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // gtest accepts only letters, digits and underscores in these names.
                             // The 7 is the length of ".replay", so
                             // "palm-island-1-challenge-3.replay" becomes
                             // "palm_island_1_challenge_3". The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name;
                             for (const char c : info.param.substr(0, info.param.size() - 7))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(CourseProofs, EveryCourseHasFiveChallengesEachWithItsProof) {
    test::RaceWorld world("");
    CourseHandler::Reset();
    const std::vector<std::string> files = ProofFiles();
    const auto& courses = CourseHandler::Instance().GetAllCourseData();
    ASSERT_FALSE(courses.empty());
    for (const auto& course : courses) {
        const std::string name = course->name.value_or("");
        std::vector<std::string> ids;
        for (const CourseChallenge& c : course->challenges) ids.push_back(c.GetId());
        // Whole vectors are compared, so a missing, extra or reordered challenge fails here,
        // before the five file names are looked up.
        EXPECT_EQ(ids, (std::vector<std::string>{"challenge-1", "challenge-2", "challenge-3", "challenge-4", "challenge-5"}))
            << name;
        for (int n = 1; n <= 5; ++n) {
            const std::string file = Slug(name) + "-challenge-" + std::to_string(n) + ".replay";
            EXPECT_TRUE(std::binary_search(files.begin(), files.end(), file)) << name << ": no " << file;
        }
    }
}

}  // namespace
}  // namespace arc
