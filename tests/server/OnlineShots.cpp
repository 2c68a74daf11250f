// Pictures of the leaderboard screen with other players on the boards, for looking at (not a
// test; run by hand under Xvfb). Starts arcrally-server on loopback, puts three other named
// players' verified laps on the boards and the game's own one behind them, then opens the
// leaderboard screen of the game signed in online; then the board of championship 1, on which two
// of them sent the championship's proof heats.
//
//   online_shots OUT_FOLDER [language-english|language-swedish] [WIDTHxHEIGHT]
// writes OUT_FOLDER/online-leaderboards-<language>-<width>x<height>.png and
// OUT_FOLDER/online-championship-board-... and online-championship-details-<language>-<width>x<height>.png.
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "../ShotSession.h"
#include "ProofHeats.h"
#include "ServerFixture.h"
#include "GameSetup.h"
#include "championship/ChampionshipHandler.h"
#include "courses/CourseHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/services/OnlineGameServices.h"
#include "race/RaceHeadless.h"
#include "race/RaceReplay.h"
#include "race/RaceReplayPlayer.h"

using namespace arc;
using nlohmann::json;

namespace {
struct Lap {
    std::string board;
    json claim;
};

// Every true lap of challenge `challenge` on the courses with boards.
std::vector<Lap> Laps(int challenge) {
    std::vector<Lap> laps;
    for (const auto& course : CourseHandler::Instance().GetAllCourseData()) {
        if (!course->HasLeaderboard() || !course->name) continue;
        const std::string file = test::ProofReplay(RaceReplay::CourseSlug(*course->name) + "-challenge-" +
                                                   std::to_string(challenge) + ".replay");
        const std::string text = test::ReadText(file);
        ReplayOutcome out;
        {
            HeadlessRace race;
            out = RaceReplayPlayer::Play(race, RaceReplay::Parse(text, file));
        }
        if (out.ending != "finished") continue;
        laps.push_back({course->leaderboardId, json{{"score", static_cast<int32_t>(out.lapTime * 1000.0f)},
                                                    {"turns", out.turns}, {"flags", out.flags}, {"replay", text}}});
    }
    return laps;
}

// Championship 1's total with the committed proof heats of its events.
Lap ChampionshipTotal() {
    const auto championship = ChampionshipHandler::Instance().GetChampionshipDataFromId("1");
    const test::ProofHeatsTotal total = test::ReadProofHeats(*championship, ARC_SOURCE_DIR);
    return {championship->GetLeaderboardId(), json{{"score", total.score}, {"heats", total.heats}}};
}

void Player(httplib::Client& c, const std::string& name, const std::vector<Lap>& laps) {
    const json account = json::parse(c.Post("/v1/accounts", "{}", "application/json")->body);
    const httplib::Headers auth = {{"Authorization", "Device " + account["deviceId"].get<std::string>() + "." +
                                                         account["secret"].get<std::string>()}};
    c.Put("/v1/me/name", auth, json{{"name", name}}.dump(), "application/json");
    for (const Lap& lap : laps) c.Post(("/v1/boards/" + lap.board + "/scores").c_str(), auth, lap.claim.dump(), "application/json");
}
}  // namespace

int main(int argc, char** argv) {
    test::ShotSession s;
    if (!test::OpenShotSession("online_shots", argc, argv, s)) return 2;
    GameSetup::RegisterComponents();
    Language::Instance().LoadLanguage();
    Debug::SetQuietBelow(LogLevel::Warning);
    test::ScratchFolder data("arc-shots-server");
    test::ServerProcess server(data.Path(), "sqlite");
    httplib::Client c("127.0.0.1", server.Port());
    const Lap championship = ChampionshipTotal();
    std::vector<Lap> bob = Laps(1), mika = Laps(2);
    bob.push_back(championship);
    mika.push_back(championship);
    Player(c, "Bob Åkesson", bob);
    Player(c, "Mika 5", mika);
    Player(c, "Lisa_Ek", Laps(3));
    // Before the online services go in: a headless race installs stand-ins of its own.
    const std::vector<Lap> own = Laps(5);

    OnlineGameServices::Options options;
    options.serverUrl = server.Url();
    auto services = std::make_shared<OnlineGameServices>(options);
    GameServices::SetInstance(services);
    Engine engine(*s.backend);
    GameSetup::Install(engine);
    bool signedIn = false;
    services->SignIn([&](bool ok, const std::string&) { signedIn = ok; });
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.RunOneFrame(Time::FIXED_DELTA_TIME);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    step(10);
    for (const Lap& lap : own) {
        bool done = false;
        services->ReportScoreWithReplay(lap.claim["score"], lap.board,
                                        ScoreProof{lap.claim["replay"], lap.claim["turns"], lap.claim["flags"], {}},
                                        [&](bool) { done = true; });
        while (!done) step(1);
    }
    {
        // The game's own player finishes the championship in the same time: a shared first place.
        bool done = false;
        ScoreProof proof;
        proof.heats = championship.claim["heats"].get<std::vector<std::string>>();
        services->ReportScoreWithReplay(championship.claim["score"], championship.board, proof, [&](bool) { done = true; });
        while (!done) step(1);
    }
    engine.GetWorld().LoadSceneNow("MainMenu", false);
    step(30);
    GameServices::Instance().ShowLeaderboards();
    step(120);
    const std::string path = s.out + "/online-leaderboards" + s.Suffix();
    engine.RequestScreenshot(path);
    step(1);
    std::printf("%s (signed in: %s)\n", path.c_str(), signedIn ? "yes" : "no");
    // The championship board, as the championship details panel opens it.
    engine.GetWorld().LoadSceneNow("MainMenu", false);
    step(30);
    GameServices::Instance().ShowLeaderboards(championship.board);
    step(120);
    const std::string championshipPath = s.out + "/online-championship-board" + s.Suffix();
    engine.RequestScreenshot(championshipPath);
    step(1);
    std::printf("%s\n", championshipPath.c_str());
    // The championship details panel of the hub: the board's best time and the player's rank.
    engine.GetWorld().LoadSceneNow("Championship", false);
    step(30);
    if (GameObject* button = engine.GetWorld().Find("ChampionshipDetailsButton"))
        if (Button* press = button->GetComponent<Button>()) press->Press();
    step(120);
    const std::string detailsPath = s.out + "/online-championship-details" + s.Suffix();
    engine.RequestScreenshot(detailsPath);
    step(1);
    std::printf("%s\n", detailsPath.c_str());
    GameServices::Reset();
    return 0;
}
