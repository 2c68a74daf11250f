// course_solver's championship commands (see HeatSolve.h):
//
//   course_solver --plan-heat COURSE --laps N [--turns-per-lap N] [--lap-budget SECONDS] --plan FILE
//       searches the chain of N laps of the challenge course's circuit and writes, for every
//       number of laps 1 ... N, the plan of that many laps (stops, estimated frames) to FILE;
//   course_solver --record-heat FILE --championship ID --event N --qual-laps Q [--pause SECONDS]
//                 --out DIR --json FILE
//       drives the plan of Q laps as qualifying heat 1 and the plan of the final's laps as the
//       final (with the qualifying heat's time as the best qualifying time) through the real
//       championship race, writes the confirmed replays <course id>-qual.replay and
//       <course id>-final.replay to DIR and the heats' times and turns to the JSON file.
//
// The turns a heat may use come from the championship catalogue, so the catalogue must allow
// the plans' turns before they are recorded (tools/championship/calibrate.py sees to that).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HeatSolve.h"
#include "championship/ChampionshipHandler.h"
#include "courses/CourseHandler.h"

namespace arc::solver {

namespace {
std::string Arg(int argc, char** argv, const char* name, const char* fallback = "") {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return argv[i + 1];
    return fallback;
}

std::string FloatText(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(v));
    return text;
}

std::string Fixed2(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(v));
    return text;
}

// The plan file: one line a prefix, "laps steps drive steer drive steer ...".
bool WritePlans(const std::string& path, const std::vector<HeatPlan>& prefixes) {
    std::ofstream out(path);
    for (size_t i = 0; i < prefixes.size(); ++i) {
        out << i + 1 << " " << prefixes[i].steps;
        for (const Stop& s : prefixes[i].plan.stops) out << " " << s.drive << " " << FloatText(s.steer);
        out << "\n";
    }
    return static_cast<bool>(out);
}

std::vector<HeatPlan> ReadPlans(const std::string& path) {
    std::vector<HeatPlan> plans;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        int laps = 0;
        HeatPlan p;
        if (!(s >> laps >> p.steps)) continue;
        Stop stop;
        while (s >> stop.drive >> stop.steer) p.plan.stops.push_back(stop);
        plans.push_back(p);
    }
    return plans;
}

std::string HeatJson(const RecordedHeat& h, const std::string& file) {
    return "{\"time\":" + Fixed2(h.heatTime) + ",\"turns\":" + std::to_string(h.turns) + ",\"replay\":\"" + file + "\"}";
}
}  // namespace

bool IsHeatCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--plan-heat" || std::string(argv[i]) == "--record-heat") return true;
    return false;
}

int HeatMain(int argc, char** argv) {
    const std::string planCourse = Arg(argc, argv, "--plan-heat");
    if (!planCourse.empty()) {
        const int laps = std::atoi(Arg(argc, argv, "--laps", "1").c_str());
        const auto data = CourseHandler::Instance().GetCourseData(planCourse);
        const int turns = std::atoi(Arg(argc, argv, "--turns-per-lap", data ? std::to_string(data->maxTurns).c_str() : "12").c_str());
        const double budget = std::atof(Arg(argc, argv, "--lap-budget", "25").c_str());
        std::vector<HeatPlan> prefixes;
        std::string error;
        if (!SolveLaps(planCourse, laps, turns, SearchSettings{}, budget, prefixes, error)) {
            std::fprintf(stderr, "course_solver: %s\n", error.c_str());
            return 1;
        }
        const std::string file = Arg(argc, argv, "--plan");
        if (file.empty() || !WritePlans(file, prefixes)) {
            std::fprintf(stderr, "course_solver: cannot write the plan file\n");
            return 1;
        }
        for (const HeatPlan& p : prefixes)
            std::printf("%s: %zu laps, %d frames, %d turns\n", planCourse.c_str(), p.lapSteps.size(), p.steps, p.plan.Turns());
        return 0;
    }
    const std::vector<HeatPlan> plans = ReadPlans(Arg(argc, argv, "--record-heat"));
    const std::string championship = Arg(argc, argv, "--championship");
    const int event = std::atoi(Arg(argc, argv, "--event", "1").c_str());
    const int qualLaps = std::atoi(Arg(argc, argv, "--qual-laps", "1").c_str());
    const double pause = std::atof(Arg(argc, argv, "--pause", "0.4").c_str());
    const std::string out = Arg(argc, argv, "--out");
    const auto champ = ChampionshipHandler::Instance().GetChampionshipDataFromId(championship);
    const ChampionshipCourseData* course = champ ? champ->GetCourseDataByNumber(event) : nullptr;
    if (!course || plans.empty() || qualLaps < 1 || qualLaps > static_cast<int>(plans.size())) {
        std::fprintf(stderr, "course_solver: no plans, or no event %d of championship %s\n", event, championship.c_str());
        return 2;
    }
    const int pauseFrames = std::max(1, static_cast<int>(std::ceil(pause / 0.02 - 1e-6)));
    const RecordedHeat qual = RecordHeat({championship, event, 1, -1.0f}, plans[static_cast<size_t>(qualLaps - 1)].plan, pauseFrames);
    if (!qual.confirmed) {
        std::fprintf(stderr, "course_solver: %s qualifying: driven %s (%.2f s, %d turns), replayed %s\n", course->id.c_str(),
                     qual.ending.c_str(), static_cast<double>(qual.heatTime), qual.turns, qual.replayed.c_str());
        return 1;
    }
    const RecordedHeat final = RecordHeat({championship, event, ReplayHeat::FINAL_HEAT, qual.heatTime}, plans.back().plan, pauseFrames);
    if (!final.confirmed) {
        std::fprintf(stderr, "course_solver: %s final: driven %s (%.2f s, %d turns), replayed %s\n", course->id.c_str(),
                     final.ending.c_str(), static_cast<double>(final.heatTime), final.turns, final.replayed.c_str());
        return 1;
    }
    std::filesystem::create_directories(out);
    const std::string qualFile = course->id + "-qual.replay", finalFile = course->id + "-final.replay";
    qual.replay.Save(out + "/" + qualFile);
    final.replay.Save(out + "/" + finalFile);
    std::ofstream(Arg(argc, argv, "--json")) << "{\"id\":\"" << course->id << "\",\"qual\":" << HeatJson(qual, qualFile)
                                               << ",\"final\":" << HeatJson(final, finalFile) << "}\n";
    std::printf("%s: qualifying %.2f s (%d turns), final %.2f s (%d turns)\n", course->id.c_str(),
                static_cast<double>(qual.heatTime), qual.turns, static_cast<double>(final.heatTime), final.turns);
    return 0;
}

}  // namespace arc::solver
