/*
 * Renders a record as JSON and finds the record objects it reaches by more than one path. Both
 * entry points walk the SaveValues table up to a given count and visit each entry's member
 * pointer, so the static type of the field picks the ToJson or Walk overload. Containers and
 * shared pointers go through templates that call back into the record overloads, which is how
 * nested records are reached.
 */
#include "player/save/SaveDataJson.h"

#include <cinttypes>
#include <cstdio>
#include <unordered_map>
#include <variant>

#include "player/save/SaveValues.h"

namespace arc {

namespace {

Json ToJson(int32_t v) {
    return Json::Int(v);
}

Json ToJson(bool v) {
    return Json::Bool(v);
}

Json ToJson(const std::string& v) {
    return Json::String(v);
}

Json ToJson(const DateTime& t) {
    // The prefix, 16 hex digits and the terminator take 19 bytes, so the text fits.
    char raw[24];
    std::snprintf(raw, sizeof raw, "0x%016" PRIX64, t.ToBinaryRaw());
    return Json::Object()
        .Add("ticks", Json::Int(t.ticks))
        .Add("kind", Json::String(t.KindName()))
        .Add("raw", Json::String(raw))
        .Add("text", Json::String(t.ToIsoText()));
}

// As a non-template this wins over the container template below, which would take the map's pairs
// for items. Pairs in an array keep the day a number and the map's own order; an empty map gives
// an empty array.
Json ToJson(const DayCountMap& map) {
    Json a = Json::Array();
    for (const auto& [day, count] : map) a.Add(Json::Array().Add(Json::Int(day)).Add(Json::Int(count)));
    return a;
}

Json ToJson(ChampionshipStatus::ChampionshipState state) {
    const char* name = ChampionshipStateName(state);
    // A state without a name still shows its number, with null for the name.
    return Json::Object()
        .Add("enum", name ? Json::String(name) : Json::Null())
        .Add("value", Json::Int(static_cast<int32_t>(state)));
}

// Declared ahead of the templates on purpose. The record types belong to arc, but these overloads
// sit in its unnamed namespace, which argument-dependent lookup does not search, so a template
// sees only the overloads that precede it.
Json ToJson(const CourseLapStatistics& r);
Json ToJson(const CourseStatistics& r);
Json ToJson(const ChampionshipStatus& r);
Json ToJson(const ChampionshipEvent& r);
Json ToJson(const DriverResult& r);
Json ToJson(const ChampionshipHistory& r);

// Must stay above the container template, which calls it for lists of records. An empty pointer
// becomes null, so list positions are kept.
template <class T>
Json ToJson(const std::shared_ptr<T>& p) {
    return p ? ToJson(*p) : Json::Null();
}

// Strings do not land here, although they can be iterated: the exact non-template overload is
// preferred, so they stay texts.
template <class Container>
Json ToJson(const Container& items) {
    Json a = Json::Array();
    for (const auto& item : items) a.Add(ToJson(item));
    return a;
}

// Floats go to Json::Float directly because no ToJson overload takes one; the container template
// would match a float and fail to compile.
Json ToJson(const CourseLapStatistics& r) {
    return Json::Object()
        .Add("lapTime", Json::Float(r.lapTime))
        .Add("turnsUsed", Json::Int(r.turnsUsed))
        .Add("flagsCollected", Json::Int(r.flagsCollected));
}

Json ToJson(const CourseStatistics& r) {
    return Json::Object()
        .Add("courseName", ToJson(r.courseName))
        .Add("fewestTurns", ToJson(r.fewestTurns))
        .Add("fastestTime", ToJson(r.fastestTime))
        .Add("clearedChallenges", ToJson(r.clearedChallenges))
        .Add("hasPaidToUnlock", ToJson(r.hasPaidToUnlock));
}

Json ToJson(const ChampionshipStatus& r) {
    return Json::Object()
        .Add("currentState", ToJson(r.currentState))
        .Add("currentChampionshipId", ToJson(r.currentChampionshipId))
        .Add("currentEventNumber", ToJson(r.currentEventNumber))
        .Add("championshipEvents", ToJson(r.championshipEvents));
}

Json ToJson(const ChampionshipEvent& r) {
    return Json::Object()
        .Add("id", ToJson(r.id))
        .Add("isCompleted", ToJson(r.isCompleted))
        .Add("qualHeat1Result", Json::Float(r.qualHeat1Result))
        .Add("qualHeat2Result", Json::Float(r.qualHeat2Result))
        .Add("qualHeat3Result", Json::Float(r.qualHeat3Result))
        .Add("finalHeatResult", Json::Float(r.finalHeatResult))
        .Add("isCleanFinalRace", ToJson(r.isCleanFinalRace))
        .Add("hasUnusedTurnsFinalRace", ToJson(r.hasUnusedTurnsFinalRace))
        .Add("driversQualifyingResults", ToJson(r.driversQualifyingResults))
        .Add("driversFinalResults", ToJson(r.driversFinalResults));
}

Json ToJson(const DriverResult& r) {
    return Json::Object().Add("driverId", ToJson(r.driverId)).Add("result", Json::Float(r.result));
}

Json ToJson(const ChampionshipHistory& r) {
    return Json::Object()
        .Add("isChampionshipCompleted", ToJson(r.isChampionshipCompleted))
        .Add("championshipId", ToJson(r.championshipId))
        .Add("totalPosition", ToJson(r.totalPosition))
        .Add("totalPoints", ToJson(r.totalPoints))
        .Add("totalMoney", ToJson(r.totalMoney))
        .Add("championshipEvents", ToJson(r.championshipEvents));
}

const char* Label(const CourseLapStatistics&) { return "CourseLapStatistics"; }
const char* Label(const CourseStatistics&) { return "CourseStatistics"; }
const char* Label(const ChampionshipStatus&) { return "ChampionshipStatus"; }
const char* Label(const ChampionshipEvent&) { return "ChampionshipEvent"; }
const char* Label(const DriverResult&) { return "DriverResult"; }
const char* Label(const ChampionshipHistory&) { return "ChampionshipHistory"; }

// Finds the record objects of one value that are reached by more than one path. A record met
// again is not walked again, so a shared record's own members show only under its first path.
class SharingWalker {
public:
    template <class T>
    void Walk(const std::vector<std::shared_ptr<T>>& items, const std::string& path) {
        for (size_t i = 0; i < items.size(); i++) Walk(items[i], path + "[" + std::to_string(i) + "]");
    }
    template <class T>
    void Walk(const std::shared_ptr<T>& record, const std::string& path) {
        if (!record) return;
        // The value offered is the position the next group will get, and emplace keeps the old one
        // if the record is known. For a lap in both lists of the first course, the course takes
        // group 0 and the lap group 1 under courseStatistics[0].fewestTurns[0]; the second meeting
        // only adds courseStatistics[0].fastestTime[0] to group 1.
        auto [it, first] = index.emplace(record.get(), groups.size());
        if (!first) {
            groups[it->second].paths.push_back(path);
            return;
        }
        // The group has to be added before Members runs, because nested records take their own
        // positions from groups.size().
        groups.push_back(Group{Label(*record), {path}});
        Members(*record, path);
    }
    // Least specialised of the three, so it is chosen only when the argument is neither a shared
    // pointer nor a vector of them, for example an int or a list of strings.
    template <class T>
    void Walk(const T&, const std::string&) {}  // values that hold no records

    // Appends to the caller's array, so several walkers can fill the same one. Groups come out in
    // the order their records were first met.
    void AddShared(Json& out) const {
        for (const Group& g : groups) {
            if (g.paths.size() < 2) continue;
            Json paths = Json::Array();
            for (const std::string& p : g.paths) paths.Add(Json::String(p));
            out.Add(Json::Object().Add("type", Json::String(g.type)).Add("paths", std::move(paths)));
        }
    }

private:
    struct Group {
        const char* type;
        std::vector<std::string> paths;
    };

    // Laps and driver results hold no further records, so the recursion ends at them.
    void Members(const CourseLapStatistics&, const std::string&) {}
    void Members(const DriverResult&, const std::string&) {}
    void Members(const CourseStatistics& r, const std::string& path) {
        Walk(r.fewestTurns, path + ".fewestTurns");
        Walk(r.fastestTime, path + ".fastestTime");
    }
    void Members(const ChampionshipStatus& r, const std::string& path) { Walk(r.championshipEvents, path + ".championshipEvents"); }
    void Members(const ChampionshipHistory& r, const std::string& path) { Walk(r.championshipEvents, path + ".championshipEvents"); }
    void Members(const ChampionshipEvent& r, const std::string& path) {
        Walk(r.driversQualifyingResults, path + ".driversQualifyingResults");
        Walk(r.driversFinalResults, path + ".driversFinalResults");
    }

    // Keyed by address without owning anything, so the record must stay alive and unchanged during
    // the walk. It stores positions rather than pointers because groups may reallocate as it
    // grows.
    std::unordered_map<const void*, size_t> index;
    std::vector<Group> groups;
};

}  // namespace

Json SaveValuesJson(const SaveData& data, int count, int32_t savefileVersion) {
    Json values = Json::Array();
    for (const SaveValue& v : SaveValues()) {
        // Stopping at count keeps fields that a file never supplied, and that still hold defaults,
        // out of the output.
        if (v.index > count) break;
        Json value = v.index == 1 ? Json::Int(savefileVersion)
                                  : std::visit([&](auto member) { return ToJson(data.*member); }, v.field);
        values.Add(Json::Object()
                       .Add("index", Json::Int(v.index))
                       .Add("name", Json::String(v.name))
                       .Add("type", Json::String(v.typeLabel))
                       .Add("value", std::move(value)));
    }
    return values;
}

}  // namespace arc

namespace arc {

Json SharedObjectsJson(const SaveData& data, int count) {
    Json shared = Json::Array();
    for (const SaveValue& v : SaveValues()) {
        if (v.index > count) break;
        // A walker per value limits sharing to that value: a record met once in each of two values
        // is not listed.
        SharingWalker walker;
        std::visit([&](auto member) { walker.Walk(data.*member, v.name); }, v.field);
        walker.AddShared(shared);
    }
    return shared;
}

}  // namespace arc
