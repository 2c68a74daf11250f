// What arcrally-server answers to requests the game would never send: every one is refused with
// a status and a JSON reason, and none reaches another player's data.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "ServerFixture.h"
#include "server/DisplayName.h"
#include "server/RequestParsers.h"

namespace arc::test {
namespace {
using nlohmann::json;

struct Credential {
    std::string accountId;
    std::string header;  // "Device <id>.<secret>"
};

class ServerRequests : public ::testing::Test {
protected:
    ScratchFolder data{"arc-server"};
    ServerProcess server{data.Path(), "sqlite"};
    httplib::Client client{"127.0.0.1", server.Port()};

    Credential NewAccount() {
        const auto r = client.Post("/v1/accounts", "{}", "application/json");
        EXPECT_TRUE(r && r->status == 201);
        const json j = json::parse(r->body);
        return {j["accountId"], "Device " + j["deviceId"].get<std::string>() + "." + j["secret"].get<std::string>()};
    }
    httplib::Result Send(const std::string& method, const std::string& path, const std::string& body,
                         const std::string& auth) {
        httplib::Headers headers;
        if (!auth.empty()) headers.emplace("Authorization", auth);
        if (method == "GET") return client.Get(path.c_str(), headers);
        if (method == "PUT") return client.Put(path.c_str(), headers, body, "application/json");
        return client.Post(path.c_str(), headers, body, "application/json");
    }
};

TEST_F(ServerRequests, EveryBadRequestGetsAStatusAndAReason) {
    const Credential alice = NewAccount();
    const std::string wrongSecret = alice.header.substr(0, alice.header.size() - 1) +
                                    (alice.header.back() == '0' ? "1" : "0");
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const std::string hugeSave = json{{"version", 0}, {"playedMs", 1}, {"description", ""},
                                      {"bytes", std::string(100000, 'A')}}.dump();
    struct Case {
        const char* what;
        std::string method, path, body, auth;
        int status;
    };
    const Case cases[] = {
        {"no credential", "GET", "/v1/me", "", "", 401},
        {"a wrong secret", "GET", "/v1/me", "", wrongSecret, 401},
        {"a malformed credential", "GET", "/v1/me", "", "Device nothing", 401},
        {"a body that is not JSON", "PUT", "/v1/me/name", "{name", alice.header, 400},
        {"a body nested too deep", "PUT", "/v1/me/name", deep, alice.header, 400},
        {"a name with a forbidden character", "PUT", "/v1/me/name", R"({"name":"Bob<script>"})", alice.header, 400},
        {"a name passing for the game", "PUT", "/v1/me/name", R"({"name":"ArcRa11y"})", alice.header, 400},
        {"a save name with a path in it", "GET", "/v1/saves/..%2Fother", "", alice.header, 404},
        {"a save name with other characters", "GET", "/v1/saves/game%20save%21", "", alice.header, 400},
        {"a save over 64 KiB", "PUT", "/v1/saves/gamesave", hugeSave, alice.header, 413},
        {"save bytes that are not base64", "PUT", "/v1/saves/gamesave",
         R"({"version":0,"playedMs":1,"description":"","bytes":"@@@@"})", alice.header, 400},
        {"save bytes that are no save file", "PUT", "/v1/saves/gamesave",
         R"({"version":0,"playedMs":1,"description":"","bytes":"AAAA"})", alice.header, 422},
        {"a negative play time", "PUT", "/v1/saves/gamesave",
         R"({"version":0,"playedMs":-5,"description":"","bytes":"AAAA"})", alice.header, 400},
        {"an unknown achievement", "POST", "/v1/achievements/nothing", R"({"percent":100})", alice.header, 404},
        {"an unknown board", "POST", "/v1/boards/nothing/scores", R"({"score":1,"turns":0,"flags":0,"replay":""})",
         alice.header, 404},
        {"a score that is not a number", "POST", "/v1/boards/CgkIarcRallyEAIQEA/scores",
         R"({"score":"fast","turns":0,"flags":0,"replay":""})", alice.header, 400},
        {"a replay that does not parse", "POST", "/v1/boards/CgkIarcRallyEAIQEA/scores",
         R"({"score":1000,"turns":0,"flags":0,"replay":"arc-replay 1\ncourse Palm Island 5\nx y z\n"})", alice.header, 422},
        {"a lap of another game version", "POST", "/v1/boards/CgkIarcRallyEAIQEA/scores",
         R"({"score":1000,"turns":0,"flags":0,"replay":"","gameVersion":"0.0.1-other"})", alice.header, 409},
        {"heats that are not a list", "POST", "/v1/boards/CgkIarcRallyEAIQGA/scores", R"({"score":1000,"heats":"all"})",
         alice.header, 400},
        {"more heats than any championship has", "POST", "/v1/boards/CgkIarcRallyEAIQGA/scores",
         json{{"score", 1000}, {"heats", std::vector<std::string>(17, "arc-replay 1\n")}}.dump(), alice.header, 400},
        {"a heat over 12 KiB", "POST", "/v1/boards/CgkIarcRallyEAIQGA/scores",
         json{{"score", 1000}, {"heats", {std::string(13000, '#')}}}.dump(), alice.header, 400},
        {"a lap's replay for a championship total", "POST", "/v1/boards/CgkIarcRallyEAIQGA/scores",
         R"({"score":1000,"turns":0,"flags":0,"replay":"arc-replay 1\n"})", alice.header, 422},
        {"heats for a course board", "POST", "/v1/boards/CgkIarcRallyEAIQEA/scores",
         R"({"score":1000,"heats":["arc-replay 1\n"]})", alice.header, 422},
        {"a heat that does not parse", "POST", "/v1/boards/CgkIarcRallyEAIQGA/scores",
         json{{"score", 1000}, {"heats", std::vector<std::string>(8, "arc-replay 1\ncourse kv6-palm-island\nheat 9\n")}}.dump(),
         alice.header, 422},
        {"a board page too long", "GET", "/v1/boards/CgkIarcRallyEAIQEA?count=100000", "", alice.header, 400},
        {"a pairing code of the wrong shape", "POST", "/v1/pairing-codes/claim", R"({"code":"0000"})", "", 400},
        {"a pairing code nobody showed", "POST", "/v1/pairing-codes/claim", R"({"code":"ABCD-EFGH"})", "", 404},
        {"no such route", "GET", "/v1/everything", "", alice.header, 404},
    };
    for (const Case& c : cases) {
        const auto r = Send(c.method, c.path, c.body, c.auth);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        const json reply = json::parse(r->body, nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.contains("error") && reply["error"].is_string()) << c.what << ": " << r->body;
    }
}

TEST_F(ServerRequests, NamesAreUniqueUpToLookAlikesAndSignOutEndsTheDevice) {
    const Credential alice = NewAccount(), bob = NewAccount();
    EXPECT_EQ(Send("PUT", "/v1/me/name", R"({"name":"Kalle Anka"})", alice.header)->status, 200);
    for (const char* lookAlike : {"kalle anka", "KALLE_ANKA", "Ka11e Änka", "Kalle-Anka"})
        EXPECT_EQ(Send("PUT", "/v1/me/name", json{{"name", lookAlike}}.dump(), bob.header)->status, 409) << lookAlike;
    EXPECT_EQ(Send("PUT", "/v1/me/name", R"({"name":"Kalle Anka 2"})", bob.header)->status, 200);

    // Each sees only its own save: the path names no account.
    const std::string none = Send("GET", "/v1/saves/gamesave", "", bob.header)->body;
    EXPECT_FALSE(json::parse(none)["exists"].get<bool>());

    EXPECT_EQ(Send("POST", "/v1/me/sign-out", "{}", alice.header)->status, 200);
    EXPECT_EQ(Send("GET", "/v1/me", "", alice.header)->status, 401) << "a signed-out credential is dead";
    EXPECT_EQ(Send("GET", "/v1/me", "", bob.header)->status, 200);
}

// A browser page may call the server only from an origin the server was started with: its
// preflight is answered and its replies carry the origin; any other page's are not.
TEST(ServerCors, OnlyTheAllowedOriginsPagesMayCallFromABrowser) {
    const std::string page = "http://127.0.0.1:8080";
    ScratchFolder data{"arc-server"};
    ServerProcess open{data.Path(), "sqlite", 0, {"--allow-origin", page}};
    httplib::Client client{"127.0.0.1", open.Port()};
    const httplib::Headers preflight{{"Access-Control-Request-Method", "PUT"},
                                     {"Access-Control-Request-Headers", "authorization,content-type"}};
    httplib::Headers fromPage = preflight, fromOther = preflight;
    fromPage.emplace("Origin", page);
    fromOther.emplace("Origin", "http://127.0.0.1:8081");

    const auto allowed = client.Options("/v1/saves/gamesave", fromPage);
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 204);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), page);
    EXPECT_NE(allowed->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    EXPECT_NE(allowed->get_header_value("Access-Control-Allow-Methods").find("PUT"), std::string::npos);
    const auto refused = client.Options("/v1/saves/gamesave", fromOther);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));

    const auto made = client.Post("/v1/accounts", httplib::Headers{{"Origin", page}}, "{}", "application/json");
    ASSERT_TRUE(made && made->status == 201);
    EXPECT_EQ(made->get_header_value("Access-Control-Allow-Origin"), page);
    const auto failed = client.Get("/v1/me", httplib::Headers{{"Origin", page}});
    ASSERT_TRUE(failed && failed->status == 401);
    EXPECT_EQ(failed->get_header_value("Access-Control-Allow-Origin"), page) << "the page reads the reason too";
    const auto other = client.Post("/v1/accounts", httplib::Headers{{"Origin", "http://evil.example"}}, "{}", "application/json");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));

    // Without the option no page may call at all.
    ScratchFolder otherData{"arc-server"};
    ServerProcess closed{otherData.Path(), "sqlite"};
    httplib::Client plain{"127.0.0.1", closed.Port()};
    const auto none = plain.Post("/v1/accounts", httplib::Headers{{"Origin", page}}, "{}", "application/json");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_header("Access-Control-Allow-Origin"));
    const auto noPreflight = plain.Options("/v1/me", fromPage);
    ASSERT_TRUE(noPreflight);
    EXPECT_FALSE(noPreflight->has_header("Access-Control-Allow-Origin"));
}

TEST(DisplayNames, RulesForLengthCharactersAndReservedNames) {
    struct Case {
        const char* name;
        bool allowed;
    };
    const Case cases[] = {
        {"Bo", false},          {"Bob", true},          {"Åsa Öberg", true},     {"sixteen_chars_ok", true},
        {"seventeen_chars_x", false}, {" Bob", false},   {"Bob ", false},         {"Bo  b", false},
        {"Bo-_b", false},       {"Bob!", false},        {"B\xC3\xA9" "bo", false}, {"Admin", false},
        {"ADM1N", false},       {"arc rally fan", false}, {"Driver Player", false}, {"Mika 5", true},
    };
    for (const Case& c : cases) EXPECT_EQ(server::CheckDisplayName(c.name).empty(), c.allowed) << c.name;
    EXPECT_EQ(server::NameKey("Kå11e-Ö"), server::NameKey("kalle o"));
    // A lead byte of another two-byte character is skipped, not read for ever (found by fuzzing).
    EXPECT_EQ(server::NameKey("ab\xC3\x28" "cd"), "abcd");
}

TEST(RequestParsers, Base64RoundTripsAndRefusesWhatIsNotBase64) {
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                    std::string("\0\xff\x10", 3)})
        EXPECT_EQ(server::Base64Decode(server::Base64Encode(bytes)), bytes);
    // "AA==" is "\0"; "AF==" would be too, with bits that are not there: not canonical.
    for (const char* bad : {"A", "AB=C", "====", "AAA=AAAA", "A\x01" "AA", "AF==", "bjjjjjjjjjj="}) EXPECT_FALSE(server::Base64Decode(bad)) << bad;
}

}  // namespace
}  // namespace arc::test
