// course_solver: finds what a player can do on the game's courses, driving the real race
// headless. For every course it searches plans of stops and steering values (Search) and keeps
// the laps that are best in time, turns or flags (each better than every other lap in one of
// them); each of those is recorded as a replay through the real race director and played back
// once to confirm it (PlanRecording). The answers: the fastest lap, the fewest turns, the most
// flags, and the fastest lap, most flags and fewest turns under the other limits.
//
// Championship heats (several laps through the midway gate, recorded through the championship
// race): see HeatMain.cpp.
//
//   course_solver --course "Palm Island 1" [--course ...] | --all
//                 [--resources DIR] [--out DIR] [--json FILE] [--jobs N] [--pause SECONDS]
//                 [--budget SECONDS] [--beam N] [--max-turns N]
//
// --resources reads the catalogue and scenes of another checkout; --out writes the confirmed
// replays there as <course-slug>-t<turns>-f<flags>.replay; --json writes every course's results;
// --jobs solves that many courses at once, each in a process of its own; --pause is how long
// the car stands at each stop (a player needs a moment to steer); --budget is the search's
// time per course; --max-turns caps the turns the search may use (to measure its cost).
// Exit code 0 when every course was finished and every reported lap confirmed, 1 otherwise,
// 2 on a usage error.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "Guide.h"
#include "PlanRecording.h"
#include "ProbeRace.h"
#include "Search.h"
#include "courses/CourseHandler.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Storage.h"
#include "presentation/Language.h"
#include "race/CourseFlyoverHandler.h"
#include "race/RaceHeadless.h"
#include "race/RaceReplay.h"

#ifndef ARC_SOURCE_DIR
#define ARC_SOURCE_DIR "."
#endif
#ifndef ARC_DATA_DIR
#define ARC_DATA_DIR "data"
#endif

namespace arc::solver {
namespace {

struct Options {
    std::vector<std::string> courses;
    bool all = false;
    std::string resources = std::string(ARC_SOURCE_DIR) + "/resources";
    std::string out;
    std::string json;
    int jobs = 1;
    double pause = 0.4;
    int maxTurnsCap = 0;
    SearchSettings search;
};

struct Confirmed {
    Lap lap;
    float time = 0.0f;
    int turns = 0;
    int flags = 0;
    std::string file;  // replay file name, relative to --out
};

// Filled by Solve in a child process and handed to the parent as JSON. A finished course can still
// carry a problem, which makes the child exit with 1.
struct CourseResult {
    std::string name;
    int number = 0;
    int maxTurns = 0;
    int flagsTotal = 0;
    bool finished = false;
    std::string problem;  // why it is not finished, or which lap failed its confirmation
    std::vector<Confirmed> laps;
    // A plan that the race counts as a lap though it reaches the finish line from its far side.
    std::optional<Confirmed> backwards;
    double seconds = 0;
    int64_t frames = 0;
    int64_t legs = 0;
};

std::string Slug(const std::string& name) { return RaceReplay::CourseSlug(name); }

// Quotes and backslashes are escaped and control characters dropped, so the text stays on one
// line, as Main's getline needs. The cast keeps bytes from 0x80 up, which a signed char would hold
// as negative numbers.
std::string Json(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string Fixed(double v, int digits = 2) {
    char b[64];
    std::snprintf(b, sizeof(b), "%.*f", digits, v);
    return b;
}

// Laps no other lap beats: none is at least as fast, with no more turns and at least as many flags.
std::vector<Lap> Front(const std::vector<Lap>& laps) {
    // Compares each lap with the others. A lap of 500 frames, 3 turns and 2 flags is beaten by one
    // of 480 frames, 3 turns and 2 flags, but not by one of 480 frames that needs 4 turns.
    std::vector<Lap> front;
    for (const Lap& a : laps) {
        bool beaten = false;
        for (const Lap& b : laps) {
            if (&a == &b) continue;
            const bool noWorse = b.steps <= a.steps && b.Turns() <= a.Turns() && b.FlagCount() >= a.FlagCount();
            const bool better = b.steps < a.steps || b.Turns() < a.Turns() || b.FlagCount() > a.FlagCount();
            // Laps equal in time, turns and flags are settled by their place in the vector: the
            // earlier one stays, so one of them survives rather than none or both.
            if (noWorse && (better || &b < &a)) {
                beaten = true;
                break;
            }
        }
        if (!beaten) front.push_back(a);
    }
    std::sort(front.begin(), front.end(), [](const Lap& a, const Lap& b) {
        return std::make_tuple(a.Turns(), -a.FlagCount(), a.steps) < std::make_tuple(b.Turns(), -b.FlagCount(), b.steps);
    });
    return front;
}

// Returns a pointer into laps, so that vector must outlive it and stay unchanged; null when no lap
// fits the limits. The pair's second value breaks ties: among laps with the fewest turns the
// fastest wins, among equally fast ones the one with fewer turns.
const Confirmed* Best(const std::vector<Confirmed>& laps, int maxTurns, int minFlags, bool fewestTurns) {
    const Confirmed* best = nullptr;
    for (const Confirmed& c : laps) {
        if (c.turns > maxTurns || c.flags < minFlags) continue;
        if (!best) best = &c;
        else if (fewestTurns ? std::make_pair(c.turns, c.time) < std::make_pair(best->turns, best->time)
                             : std::make_pair(c.time, c.turns) < std::make_pair(best->time, best->turns))
            best = &c;
    }
    return best;
}

// A result of -1 means that no lap fits the turn limit, which callers tell apart from a lap
// without flags.
int MostFlags(const std::vector<Confirmed>& laps, int maxTurns) {
    int most = -1;
    for (const Confirmed& c : laps)
        if (c.turns <= maxTurns) most = std::max(most, c.flags);
    return most;
}

// Searches one course, then records what the search kept. An early return leaves finished false
// and the reason in problem. A lap enters the result only after its recording is confirmed, so a
// plan the search believed in can still be refused here.
CourseResult Solve(const Options& options, const std::string& course) {
    const auto started = std::chrono::steady_clock::now();
    CourseResult result;
    result.name = course;
    const auto data = CourseHandler::Instance().GetCourseData(course);
    if (!data) {
        result.problem = "no course named '" + course + "' in the catalogue";
        return result;
    }
    result.number = data->NumberValue();
    result.maxTurns = data->maxTurns;
    const int turnLimit = options.maxTurnsCap > 0 ? std::min(options.maxTurnsCap, data->maxTurns) : data->maxTurns;

    std::vector<Lap> found;
    std::vector<Lap> backwards;
    {
        CourseFlyoverHandler::Reset();
        // The probe race, guide and search live in this block only and are gone before the
        // recordings below start; what is needed later is copied out at its end.
        ProbeRace race;
        std::string error;
        if (!race.Load(course, error)) {
            result.problem = error;
            return result;
        }
        result.flagsTotal = race.FlagCount();
        Guide guide;
        std::vector<Vec2> places = race.FlagPositions();
        // One radius per place, in the same order: resize fills just the new entries, so 3 flags
        // and 2 waypoints give three times 0.5 and two waypoint radii. Search measures its tours
        // with the same radii.
        std::vector<float> radii(places.size(), 0.5f);
        places.insert(places.end(), race.Waypoints().begin(), race.Waypoints().end());
        radii.resize(places.size(), ProbeRace::WAYPOINT_RADIUS * 0.8f);
        if (!guide.Build(race.Race().GetWorld(), data->finishlineObjectName.value_or(""), places, radii,
                         race.Green().Position(), error)) {
            result.problem = error;
            return result;
        }
        Search search(race, guide, options.search, turnLimit);
        using Mode = Search::Mode;
        // One bit per flag: 3 flags give 7. Without flags it is 0 and the loop below is passed
        // over.
        const uint32_t all = (1u << result.flagsTotal) - 1u;
        // Without required flags, first for time and then for turns. Being first, these runs draw
        // on the budget before the runs for flags do; flags collected on the way still count for a
        // lap.
        search.Run(Mode::Time, 0, turnLimit);
        search.Run(Mode::Turns, 0, turnLimit);
        auto fewest = [&](uint32_t flags) {
            // Stays at 1 << 20 when no lap has the flags, which the comparisons with turnLimit
            // read as not found.
            int best = 1 << 20;
            for (const Lap& lap : search.Laps())
                if ((lap.flags & flags) == flags) best = std::min(best, lap.Turns());
            return best;
        };
        // All the flags; when no lap collects them all, the flags that cost the most way are left out one by one.
        uint32_t wanted = all;
        // Each round looks for time first, and for few turns only if that found nothing. fewest
        // looks at the laps of all runs so far, not just the latest.
        while (wanted && !search.OutOfTime()) {
            search.Run(Mode::Time, wanted, turnLimit);
            if (fewest(wanted) <= turnLimit) break;
            search.Run(Mode::Turns, wanted, turnLimit);
            if (fewest(wanted) <= turnLimit) break;
            int drop = -1;
            float dropCost = -1.0f;
            for (int i = 0; i < result.flagsTotal; ++i) {
                if (!(wanted & (1u << i))) continue;
                // The way from the start to the flag alone, not the detour it adds to a lap. If
                // flag 2 costs most, wanted goes from 7 to 3.
                const float cost = guide.Flag(static_cast<size_t>(i)).At(race.Green().Position());
                if (cost > dropCost) {
                    dropCost = cost;
                    drop = i;
                }
            }
            if (drop < 0) break;
            wanted &= ~(1u << drop);
        }
        if (wanted && fewest(wanted) <= turnLimit) search.Run(Mode::Turns, wanted, turnLimit);
        // The fastest laps with few turns.
        const int few = fewest(0);
        // With few = 2 and a limit of 6 this runs with 3 and 4 turns. few + extra equal to
        // turnLimit is left out, as the first run already had that limit; without a lap few is 1
        // << 20 and nothing runs.
        for (int extra = 1; extra <= 2 && few + extra < turnLimit && !search.OutOfTime(); ++extra)
            search.Run(Mode::Time, 0, few + extra);
        if (wanted && fewest(wanted) + 1 < turnLimit && !search.OutOfTime())
            search.Run(Mode::Time, wanted, fewest(wanted) + 1);
        found = search.Laps();
        backwards = search.Backwards();
        result.frames = race.framesRun;
        result.legs = race.legsDriven;
        // There is no return here: a plan in backwards can still be recorded below, though the
        // course stays unfinished.
        if (found.empty()) {
            char where[200];
            std::snprintf(where, sizeof(where),
                          "never reached the finish line: the nearest the car got was %.1f units short of it, at (%.1f, %.1f); "
                          "its last crash there was at (%.1f, %.1f)",
                          static_cast<double>(search.BestRemaining()), static_cast<double>(search.BestPlace().x),
                          static_cast<double>(search.BestPlace().y), static_cast<double>(search.CrashPlace().x),
                          static_cast<double>(search.CrashPlace().y));
            result.problem = where;
        }
    }

    // Every lap of the front, through the real race director and back.
    const int pauseFrames = std::max(1, static_cast<int>(std::ceil(options.pause / 0.02 - 1e-6)));
    for (const Lap& lap : Front(found)) {
        CourseFlyoverHandler::Reset();
        // pauseFrames counts frames of 0.02 s, rounded up and at least 1: a pause of 0.4 s gives
        // 20. The small amount subtracted there keeps a rounding error in the division from adding
        // a frame.
        const RecordedLap recorded = RecordPlan(course, lap.plan, pauseFrames);
        if (!recorded.Confirmed()) {
            result.problem += (result.problem.empty() ? "" : "; ") + std::string("a lap of ") +
                              std::to_string(lap.Turns()) + " turns did not replay: driven " + recorded.recorded.ToJson() +
                              ", replayed " + recorded.replayed.ToJson();
            continue;
        }
        Confirmed c;
        c.lap = lap;
        c.time = recorded.recorded.lapTime;
        c.turns = recorded.recorded.turns;
        c.flags = recorded.recorded.flags;
        // Turns and flags name the file: 3 turns and 2 flags end in -t3-f2.replay. Front leaves
        // one lap per such pair, so a clash means the recorded numbers differ from the searched
        // ones.
        c.file = Slug(course) + "-t" + std::to_string(c.turns) + "-f" + std::to_string(c.flags) + ".replay";
        bool duplicate = false;
        for (Confirmed& other : result.laps)
            if (other.file == c.file) {
                duplicate = true;
                if (c.time < other.time) other = c;
            }
        if (!duplicate) result.laps.push_back(c);
        if (!options.out.empty()) {
            std::filesystem::create_directories(options.out);
            RaceReplay replay = recorded.replay;
            // The slower of two laps with one file name has no entry with its time in result.laps,
            // so it does not overwrite the faster replay.
            for (Confirmed& other : result.laps)
                if (other.file == c.file && other.time == c.time) replay.Save(options.out + "/" + c.file);
        }
    }
    for (const Lap& lap : backwards) {
        CourseFlyoverHandler::Reset();
        const RecordedLap recorded = RecordPlan(course, lap.plan, pauseFrames);
        if (!recorded.Confirmed()) continue;
        Confirmed c;
        c.lap = lap;
        c.time = recorded.recorded.lapTime;
        c.turns = recorded.recorded.turns;
        c.flags = recorded.recorded.flags;
        c.file = Slug(course) + "-backwards.replay";
        if (!options.out.empty()) recorded.replay.Save(options.out + "/" + c.file);
        result.backwards = c;
    }
    result.finished = !result.laps.empty();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// Writes one line without a line break, because Main reads each course's file with a single
// getline. The tables by turns or flags have an entry only for limits that some lap meets.
std::string ToJson(const CourseResult& r) {
    std::ostringstream j;
    j << "{\"name\":" << Json(r.name) << ",\"slug\":" << Json(Slug(r.name)) << ",\"number\":" << r.number
      << ",\"maxTurns\":" << r.maxTurns << ",\"flagsTotal\":" << r.flagsTotal
      << ",\"finished\":" << (r.finished ? "true" : "false") << ",\"problem\":" << Json(r.problem)
      << ",\"seconds\":" << Fixed(r.seconds) << ",\"frames\":" << r.frames << ",\"legs\":" << r.legs;
    auto lap = [](const Confirmed* c) {
        if (!c) return std::string("null");
        return "{\"time\":" + Fixed(c->time) + ",\"turns\":" + std::to_string(c->turns) + ",\"flags\":" +
               std::to_string(c->flags) + ",\"replay\":" + Json(c->file) + "}";
    };
    // Here 1 << 20 serves as no turn limit. With no laps most is -1, which makes mostFlags null
    // and leaves fewestTurnsWithFlags empty.
    const int most = MostFlags(r.laps, 1 << 20);
    j << ",\"fastest\":" << lap(Best(r.laps, 1 << 20, 0, false));
    j << ",\"fewestTurns\":" << lap(Best(r.laps, 1 << 20, 0, true));
    j << ",\"mostFlags\":" << lap(most >= 0 ? Best(r.laps, 1 << 20, most, true) : nullptr);
    j << ",\"fastestWithTurns\":{";
    bool first = true;
    // Each limit names the best lap within it, so laps repeat: with 2 turns in 30 s and 4 turns in
    // 25 s, keys 2 and 3 give the first lap and 4 the second.
    for (int t = 0; t <= r.maxTurns; ++t)
        if (const Confirmed* c = Best(r.laps, t, 0, false)) {
            j << (first ? "" : ",") << "\"" << t << "\":" << lap(c);
            first = false;
        }
    j << "},\"mostFlagsWithTurns\":{";
    first = true;
    for (int t = 0; t <= r.maxTurns; ++t) {
        const int f = MostFlags(r.laps, t);
        if (f < 0) continue;
        j << (first ? "" : ",") << "\"" << t << "\":" << lap(Best(r.laps, t, f, false));
        first = false;
    }
    j << "},\"fewestTurnsWithFlags\":{";
    first = true;
    for (int f = 0; f <= most; ++f)
        if (const Confirmed* c = Best(r.laps, 1 << 20, f, true)) {
            j << (first ? "" : ",") << "\"" << f << "\":" << lap(c);
            first = false;
        }
    j << "},\"backwards\":" << lap(r.backwards ? &*r.backwards : nullptr);
    j << ",\"laps\":[";
    for (size_t i = 0; i < r.laps.size(); ++i) j << (i ? "," : "") << lap(&r.laps[i]);
    j << "]}";
    return j.str();
}

std::string Summary(const CourseResult& r) {
    std::string s = r.name + ": ";
    // This return must come first: the pointers below are used without a null check, and only a
    // finished course is sure to have a confirmed lap.
    if (!r.finished) return s + "NOT FINISHED: " + r.problem + " (" + Fixed(r.seconds, 1) + " s)";
    const Confirmed* fast = Best(r.laps, 1 << 20, 0, false);
    const Confirmed* few = Best(r.laps, 1 << 20, 0, true);
    const int most = MostFlags(r.laps, 1 << 20);
    const Confirmed* flags = Best(r.laps, 1 << 20, most, true);
    s += "finished; best time " + Fixed(fast->time) + " s (" + std::to_string(fast->turns) + " turns), fewest turns " +
         std::to_string(few->turns) + " (" + Fixed(few->time) + " s), flags " + std::to_string(most) + " of " +
         std::to_string(r.flagsTotal) + " (" + std::to_string(flags->turns) + " turns, " + Fixed(flags->time) +
         " s); maxTurns " + std::to_string(r.maxTurns) + "; solved in " + Fixed(r.seconds, 1) + " s";
    if (!r.problem.empty()) s += "; PROBLEM: " + r.problem;
    if (r.backwards)
        s += "; WARNING: the race also counts a lap of " + Fixed(r.backwards->time) + " s (" +
             std::to_string(r.backwards->turns) + " turns) that the solver does not count (it misses a flyover point or reaches the finish line from its far side or round its end; the race itself asks only for the midway gate)";
    return s;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: course_solver (--course NAME ... | --all) [--resources DIR] [--out DIR] [--json FILE]\n"
                 "                     [--jobs N] [--pause SECONDS] [--budget SECONDS] [--beam N] [--max-turns N]\n");
}

// Reads from left to right: --course adds up, while other options keep their last value. Numbers
// go through atoi or atof, so text that is no number becomes 0 and is then raised to the minimum.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it. At the end of the list it gives null, so
        // the option falls through to the error below as incomplete.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--all") o.all = true;
        else if (a == "--course" && (v = value())) o.courses.push_back(v);
        else if (a == "--resources" && (v = value())) o.resources = v;
        else if (a == "--out" && (v = value())) o.out = v;
        else if (a == "--json" && (v = value())) o.json = v;
        else if (a == "--jobs" && (v = value())) o.jobs = std::max(1, std::atoi(v));
        else if (a == "--pause" && (v = value())) o.pause = std::max(0.02, std::atof(v));
        else if (a == "--budget" && (v = value())) o.search.budgetSeconds = std::max(1.0, std::atof(v));
        else if (a == "--beam" && (v = value())) o.search.beam = std::max(1, std::atoi(v));
        else if (a == "--max-turns" && (v = value())) o.maxTurnsCap = std::max(1, std::atoi(v));
        else {
            std::fprintf(stderr, "course_solver: unknown or incomplete option '%s'\n", a.c_str());
            return false;
        }
    }
    return o.all || !o.courses.empty();
}

void SetUp(const Options& o) {
    Debug::SetQuietBelow(LogLevel::Error);
    // The races run on scratch records; no save or preference of the player's is read or written.
    if (Storage::UseScratchFolder("course-solver-record").empty()) std::fprintf(stderr, "course_solver: no scratch folder\n");
    Resources::SetFolders(o.resources, ARC_DATA_DIR);
    GameSetup::RegisterComponents();
    Language::Instance().LoadLanguage();
}

}  // namespace

bool IsHeatCommand(int argc, char** argv);
int HeatMain(int argc, char** argv);

namespace {

int Main(int argc, char** argv) {
    if (IsHeatCommand(argc, argv)) {
        Options options;
        for (int i = 1; i + 1 < argc; ++i)
            if (std::string(argv[i]) == "--resources") options.resources = argv[i + 1];
        SetUp(options);
        return HeatMain(argc, argv);
    }
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!std::filesystem::exists(options.resources + "/courses.xml")) {
        std::fprintf(stderr, "course_solver: no courses.xml in %s\n", options.resources.c_str());
        return 2;
    }
    SetUp(options);
    if (options.all)
        for (const auto& c : CourseHandler::Instance().GetAllCourseData())
            if (c->name) options.courses.push_back(*c->name);
    for (const std::string& c : options.courses)
        if (!CourseHandler::Instance().GetCourseData(c)) {
            std::fprintf(stderr, "course_solver: no course named '%s' in %s/courses.xml\n", c.c_str(),
                         options.resources.c_str());
            return 2;
        }

    // Each course in a process of its own (the race keeps process-wide state), N at a time.
    const std::string scratch = std::filesystem::temp_directory_path().string() + "/course-solver-" + std::to_string(::getpid());
    std::filesystem::create_directories(scratch);
    std::map<pid_t, size_t> running;
    std::vector<int> codes(options.courses.size(), -1);
    size_t next = 0;
    std::fflush(stdout);
    while (next < options.courses.size() || !running.empty()) {
        while (next < options.courses.size() && static_cast<int>(running.size()) < options.jobs) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                const CourseResult r = Solve(options, options.courses[next]);
                std::ofstream(scratch + "/" + std::to_string(next) + ".json") << ToJson(r) << "\n";
                std::printf("%s\n", Summary(r).c_str());
                std::fflush(stdout);
                std::_Exit(r.finished && r.problem.empty() ? 0 : 1);
            }
            if (pid < 0) {
                std::fprintf(stderr, "course_solver: cannot start a process\n");
                return 1;
            }
            running[pid] = next++;
        }
        int status = 0;
        const pid_t done = ::wait(&status);
        if (done < 0) break;
        const auto it = running.find(done);
        if (it == running.end()) continue;
        codes[it->second] = WIFEXITED(status) ? WEXITSTATUS(status) : 3;
        running.erase(it);
    }

    int failures = 0;
    std::string all = "{\"pause\":" + Fixed(options.pause) + ",\"courses\":[";
    for (size_t i = 0; i < options.courses.size(); ++i) {
        std::ifstream in(scratch + "/" + std::to_string(i) + ".json");
        std::string line;
        std::getline(in, line);
        if (codes[i] != 0) {
            ++failures;
            if (line.empty())
                std::printf("%s: NOT FINISHED: the solver's process ended abnormally (status %d)\n",
                            options.courses[i].c_str(), codes[i]);
        }
        if (line.empty()) {
            CourseResult broken;
            broken.name = options.courses[i];
            broken.problem = "the solver's process ended abnormally";
            line = ToJson(broken);
        }
        all += (i ? ",\n" : "\n") + line;
    }
    all += "\n]}\n";
    std::filesystem::remove_all(scratch);
    if (!options.json.empty()) std::ofstream(options.json) << all;
    if (failures) std::printf("course_solver: %d of %zu courses NOT solved\n", failures, options.courses.size());
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace arc::solver

int main(int argc, char** argv) { return arc::solver::Main(argc, argv); }
