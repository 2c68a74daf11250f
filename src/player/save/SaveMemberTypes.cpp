/*
 * Gives the NRBF reader the type of each member from class and member names alone.
 * ResolveSaveMemberTypes reduces a class name to its definition, looks every member up in one
 * constant table and appends a type per name. SaveReadOptions installs it as the resolver in the
 * options that the loading code passes to ReadStream. A class or member without a row makes the
 * resolution fail as a whole.
 */
#include "player/save/SaveMemberTypes.h"

#include <string_view>

#include "platform/nrbf/NetTypeName.h"

namespace arc {

namespace {

using nrbf::PrimitiveType;

// The views point at string literals, so the table owns no memory and needs no set-up at run time.
struct KnownMember {
    std::string_view className;  // a game class, or a generic definition of .NET's
    std::string_view member;
    PrimitiveType primitive;  // Null: a member that holds a record (string, object, array)
};

// A marker rather than a real primitive type: the resolver turns it into an object member type.
constexpr PrimitiveType REF = PrimitiveType::Null;
constexpr PrimitiveType I32 = PrimitiveType::Int32;
constexpr PrimitiveType F32 = PrimitiveType::Single;
constexpr PrimitiveType BOOL = PrimitiveType::Boolean;

// Names must match exactly, case included, hence Version for the dictionary but _version for the
// list. Generic classes appear once by definition, so lists of any element type share the same
// rows. The pair's key and value are fixed as Int32, which limits dictionaries to int keys and int
// values. A member added to a record class needs a row here too, or its class no longer resolves.
constexpr KnownMember KNOWN[] = {
    {"CourseLapStatistics", "lapTime", F32},
    {"CourseLapStatistics", "turnsUsed", I32},
    {"CourseLapStatistics", "flagsCollected", I32},
    {"CourseStatistics", "courseName", REF},
    {"CourseStatistics", "fewestTurns", REF},
    {"CourseStatistics", "fastestTime", REF},
    {"CourseStatistics", "clearedChallenges", REF},
    {"CourseStatistics", "hasPaidToUnlock", BOOL},
    {"ChampionshipStatus", "currentState", REF},
    {"ChampionshipStatus", "currentChampionshipId", REF},
    {"ChampionshipStatus", "currentEventNumber", I32},
    {"ChampionshipStatus", "championshipEvents", REF},
    {"ChampionshipStatus+ChampionshipState", "value__", I32},
    {"ChampionshipEvent", "id", I32},
    {"ChampionshipEvent", "isCompleted", BOOL},
    {"ChampionshipEvent", "qualHeat1Result", F32},
    {"ChampionshipEvent", "qualHeat2Result", F32},
    {"ChampionshipEvent", "qualHeat3Result", F32},
    {"ChampionshipEvent", "finalHeatResult", F32},
    {"ChampionshipEvent", "isCleanFinalRace", BOOL},
    {"ChampionshipEvent", "hasUnusedTurnsFinalRace", BOOL},
    {"ChampionshipEvent", "driversQualifyingResults", REF},
    {"ChampionshipEvent", "driversFinalResults", REF},
    {"DriverResult", "driverId", REF},
    {"DriverResult", "result", F32},
    {"ChampionshipHistory", "isChampionshipCompleted", BOOL},
    {"ChampionshipHistory", "championshipId", REF},
    {"ChampionshipHistory", "totalPosition", I32},
    {"ChampionshipHistory", "totalPoints", I32},
    {"ChampionshipHistory", "totalMoney", I32},
    {"ChampionshipHistory", "championshipEvents", REF},
    {"System.Int32", "m_value", I32},
    {"System.Boolean", "m_value", BOOL},
    {"System.Collections.Generic.List`1", "_items", REF},
    {"System.Collections.Generic.List`1", "_size", I32},
    {"System.Collections.Generic.List`1", "_version", I32},
    {"System.Collections.Generic.Queue`1", "_array", REF},
    {"System.Collections.Generic.Queue`1", "_head", I32},
    {"System.Collections.Generic.Queue`1", "_tail", I32},
    {"System.Collections.Generic.Queue`1", "_size", I32},
    {"System.Collections.Generic.Queue`1", "_version", I32},
    {"System.Collections.Generic.Dictionary`2", "Version", I32},
    {"System.Collections.Generic.Dictionary`2", "Comparer", REF},
    {"System.Collections.Generic.Dictionary`2", "HashSize", I32},
    {"System.Collections.Generic.Dictionary`2", "KeyValuePairs", REF},
    {"System.Collections.Generic.KeyValuePair`2", "key", I32},
    {"System.Collections.Generic.KeyValuePair`2", "value", I32},
};

// A plain scan is enough for a table this small, and the order of the rows has no effect as no
// pair of names repeats.
const KnownMember* Find(std::string_view className, std::string_view member) {
    for (const KnownMember& k : KNOWN) {
        if (k.className == className && k.member == member) return &k;
    }
    return nullptr;
}

}  // namespace

// The library name is ignored, so records resolve whatever library the file declares for them.
bool ResolveSaveMemberTypes(const std::string& className, const std::string&, const std::vector<std::string>& memberNames,
                            std::vector<nrbf::MemberType>& memberTypes) {
    auto name = nrbf::ParseTypeName(className);
    if (!name) return false;
    for (const std::string& member : memberNames) {
        const KnownMember* k = Find(name->definition, member);
        // By now memberTypes may hold the types of earlier members, so its contents mean something
        // only when the result is true.
        if (!k) return false;
        // One type is appended per name, in the order of the names, so the two lists match by
        // position.
        memberTypes.push_back(k->primitive == REF ? nrbf::MemberType::OfObject() : nrbf::MemberType::OfPrimitive(k->primitive));
    }
    return true;
}

const nrbf::ReadOptions& SaveReadOptions() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const nrbf::ReadOptions OPTIONS = [] {
        nrbf::ReadOptions o;
        o.resolver = ResolveSaveMemberTypes;
        return o;
    }();
    return OPTIONS;
}

}  // namespace arc
