// The proof that every challenge of every course can be cleared: tests/courses/replays holds,
// for each course and each of its five challenges, a lap the course solver found
// (<course-slug>-challenge-<n>.replay). The game's own `arcrally replay` plays them all in one
// process, headless, through the real race scene against the game's catalogue and scenes; each
// must finish as recorded with a lap that clears its challenge. And every course of the
// catalogue must have its five challenges and their proofs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../race/RaceTestCourse.h"
#include "race/RaceReplay.h"

extern char** environ;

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

struct ToolRun {
    std::map<std::string, std::string> lines;  // by file name
    int exitCode = -1;
    std::string problem;
};

// Runs `arcrally replay` once on every proof file: one JSON line comes back for each, in order.
const ToolRun& PlayedByTheGame() {
    static const ToolRun run = [] {
        ToolRun r;
        const std::vector<std::string> files = ProofFiles();
        std::vector<std::string> args{ARC_GAME_BINARY, "replay"};
        for (const std::string& f : files) args.push_back(std::string(ARC_PROOF_DIR) + "/" + f);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) {
            r.problem = "no pipe";
            return r;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            r.problem = std::string("cannot start ") + ARC_GAME_BINARY;
            return r;
        }
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof(buffer))) > 0;) text.append(buffer, static_cast<size_t>(n));
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        size_t at = 0;
        for (const std::string& f : files) {
            const size_t end = text.find('\n', at);
            if (end == std::string::npos) break;
            r.lines[f] = text.substr(at, end - at);
            at = end + 1;
        }
        return r;
    }();
    return run;
}

// The text of a string member of the outcome's JSON line ("" when it has none).
std::string StringMember(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const size_t at = json.find(key);
    if (at == std::string::npos) return "";
    const size_t begin = at + key.size();
    return json.substr(begin, json.find('"', begin) - begin);
}

std::vector<std::string> ClearedChallenges(const std::string& json) {
    std::vector<std::string> ids;
    const std::string key = "\"clearedChallenges\":[";
    const size_t at = json.find(key);
    if (at == std::string::npos) return ids;
    const size_t end = json.find(']', at);
    for (size_t q = json.find('"', at + key.size()); q < end; q = json.find('"', q + 1)) {
        const size_t close = json.find('"', q + 1);
        ids.push_back(json.substr(q + 1, close - q - 1));
        q = close;
    }
    return ids;
}

// One test, one process of the game for all the proofs (a test each would start it 200 times).
TEST(CourseProofs, EveryLapFinishesAsRecordedAndClearsItsChallenge) {
    const ToolRun& run = PlayedByTheGame();
    ASSERT_TRUE(run.problem.empty()) << run.problem;
    const std::vector<std::string> files = ProofFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(run.lines.size(), files.size()) << "one line for each file (exit " << run.exitCode << ")";
    EXPECT_EQ(run.exitCode, 0);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const size_t at = file.rfind("-challenge-");
        ASSERT_NE(at, std::string::npos) << "named <course-slug>-challenge-<n>.replay";
        const std::string id = file.substr(at + 1, file.size() - at - 1 - std::string(".replay").size());
        const auto line = run.lines.find(file);
        if (line == run.lines.end()) {
            ADD_FAILURE() << "arcrally replay printed no line for it";
            continue;
        }
        const std::string& json = line->second;
        EXPECT_EQ(Slug(StringMember(json, "course")), file.substr(0, at)) << "the file is named for its course: " << json;
        EXPECT_EQ(StringMember(json, "ending"), "finished") << json;
        EXPECT_NE(json.find("\"matchesRecording\":true"), std::string::npos) << json;
        const std::vector<std::string> cleared = ClearedChallenges(json);
        EXPECT_NE(std::find(cleared.begin(), cleared.end(), id), cleared.end()) << id << " not cleared by " << json;
    }
}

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
