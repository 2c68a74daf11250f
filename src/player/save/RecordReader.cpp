/*
 * Rebuilds save records from an object graph. A Records overload calls RecordList with the class
 * name of its record type; RecordList makes the records and has Decode fill them, and Decode calls
 * Records again for nested lists. The helpers at the top fetch one member and settle what an
 * absent or mistyped one means. Objects already read are remembered by address, so lists that may
 * share objects must go through the same RecordReader, with the graph kept alive meanwhile.
 */
#include "player/save/RecordReader.h"

#include "platform/nrbf/NetCollections.h"

namespace arc {

using nrbf::FormatError;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// The member's value, or null when the class has no such member.
const Value* Member(const Object& o, const char* name) {
    return o.Find(name);
}

// Looks the member up again to describe what was found, so it may be called only for a member that
// exists.
[[noreturn]] void WrongMember(const Object& o, const char* name, const char* expected) {
    throw FormatError(o.ClassName() + "." + name + " is not " + expected + " (found " + nrbf::DescribeValue(*o.Find(name)) + ")");
}

// Returns null only for an absent member, so callers can use the typed accessor on any other
// result without a further check.
const Value* PrimitiveMember(const Object& o, const char* name, PrimitiveType type, const char* expected) {
    const Value* v = Member(o, name);
    if (v && !v->IsPrimitive(type)) WrongMember(o, name, expected);
    return v;
}

int32_t Int32Of(const Object& o, const char* name) {
    const Value* v = PrimitiveMember(o, name, PrimitiveType::Int32, "an Int32");
    return v ? v->AsInt32() : 0;
}

bool BooleanOf(const Object& o, const char* name) {
    const Value* v = PrimitiveMember(o, name, PrimitiveType::Boolean, "a Boolean");
    return v && v->AsBoolean();
}

float SingleOf(const Object& o, const char* name) {
    const Value* v = PrimitiveMember(o, name, PrimitiveType::Single, "a Single");
    return v ? v->AsSingle() : 0.0f;
}

std::string StringOf(const Object& o, const char* name) {
    const Value* v = Member(o, name);
    if (!v || v->IsNull()) return {};
    if (v->Kind() != nrbf::ValueKind::String) WrongMember(o, name, "a string");
    return *v->Text();
}

// The list member's value; null stands for an absent member, read as an empty list.
Value ListOf(const Object& o, const char* name) {
    const Value* v = Member(o, name);
    return v ? *v : Value();
}

// The enumeration arrives as an object of its own class with the number in value__, the form
// RecordWriter::State writes. A failed step leaves number null and ends in WrongMember.
ChampionshipStatus::ChampionshipState StateOf(const Object& o, const char* name) {
    const Value* v = Member(o, name);
    if (!v) return ChampionshipStatus::ChampionshipState::QualHeat1;
    const Object* e = v->AsObject();
    const Value* number = e && e->ClassName() == "ChampionshipStatus+ChampionshipState" ? e->Find("value__") : nullptr;
    if (!number || !number->IsPrimitive(PrimitiveType::Int32)) WrongMember(o, name, "a ChampionshipState");
    // The number is not range-checked: 7, which has no name, is kept as it is.
    return static_cast<ChampionshipStatus::ChampionshipState>(number->AsInt32());
}

}  // namespace

std::vector<std::string> RecordReader::StringList(const Value& v) {
    std::vector<std::string> out;
    if (v.IsNull()) return out;
    for (const Value& item : nrbf::ReadList(v, "System.String")) {
        // A null entry becomes an empty string instead of being dropped, so the later entries keep
        // their index.
        out.push_back(item.IsNull() ? std::string() : nrbf::ReadString(item));
    }
    return out;
}

std::vector<int32_t> RecordReader::Int32List(const Value& v) {
    std::vector<int32_t> out;
    if (v.IsNull()) return out;
    for (const Value& item : nrbf::ReadList(v, "System.Int32")) {
        if (!item.IsPrimitive(PrimitiveType::Int32)) throw FormatError("List of System.Int32 holds " + nrbf::DescribeValue(item));
        out.push_back(item.AsInt32());
    }
    return out;
}

template <class T>
void RecordReader::RecordList(const Value& v, const char* className, std::vector<std::shared_ptr<T>>& out) {
    // Cleared up front, so a null list empties out; if an entry throws, out is left with the
    // entries before it.
    out.clear();
    if (v.IsNull()) return;
    for (const Value& item : nrbf::ReadList(v, className)) {
        const Object* o = item.AsObject();
        if (!o || o->ClassName() != className)
            throw FormatError(std::string("List of ") + className + " holds " + nrbf::DescribeValue(item));
        auto known = decoded.find(o);
        if (known != decoded.end()) {
            // The cast from shared_ptr<void> relies on the class name check above and on each
            // class name being used with a single T.
            out.push_back(std::static_pointer_cast<T>(known->second));
            continue;
        }
        auto record = std::make_shared<T>();
        Decode(*o, *record);
        // Entered only after Decode has filled the record. That is enough because the record
        // classes nest without a cycle, as in status, event, driver result; a class that could
        // hold itself might recurse without end here.
        decoded.emplace(o, record);
        out.push_back(record);
    }
}

// The name given here must fit the record type and equal the one RecordWriter uses for the same
// vector type.
void RecordReader::Records(const Value& v, std::vector<std::shared_ptr<CourseStatistics>>& out) {
    RecordList(v, "CourseStatistics", out);
}

void RecordReader::Records(const Value& v, std::vector<std::shared_ptr<CourseLapStatistics>>& out) {
    RecordList(v, "CourseLapStatistics", out);
}

void RecordReader::Records(const Value& v, std::vector<std::shared_ptr<ChampionshipStatus>>& out) {
    RecordList(v, "ChampionshipStatus", out);
}

void RecordReader::Records(const Value& v, std::vector<std::shared_ptr<ChampionshipEvent>>& out) {
    RecordList(v, "ChampionshipEvent", out);
}

void RecordReader::Records(const Value& v, std::vector<std::shared_ptr<DriverResult>>& out) {
    RecordList(v, "DriverResult", out);
}

void RecordReader::Records(const Value& v, std::vector<std::shared_ptr<ChampionshipHistory>>& out) {
    RecordList(v, "ChampionshipHistory", out);
}

void RecordReader::Decode(const Object& o, CourseLapStatistics& r) {
    r.lapTime = SingleOf(o, "lapTime");
    r.turnsUsed = Int32Of(o, "turnsUsed");
    r.flagsCollected = Int32Of(o, "flagsCollected");
}

void RecordReader::Decode(const Object& o, CourseStatistics& r) {
    r.courseName = StringOf(o, "courseName");
    Records(ListOf(o, "fewestTurns"), r.fewestTurns);
    // A lap already read for fewestTurns is found in decoded, so both lists point to one record.
    Records(ListOf(o, "fastestTime"), r.fastestTime);
    r.clearedChallenges = StringList(ListOf(o, "clearedChallenges"));
    r.hasPaidToUnlock = BooleanOf(o, "hasPaidToUnlock");
}

void RecordReader::Decode(const Object& o, ChampionshipStatus& r) {
    r.currentState = StateOf(o, "currentState");
    r.currentChampionshipId = StringOf(o, "currentChampionshipId");
    r.currentEventNumber = Int32Of(o, "currentEventNumber");
    Records(ListOf(o, "championshipEvents"), r.championshipEvents);
}

void RecordReader::Decode(const Object& o, ChampionshipEvent& r) {
    r.id = Int32Of(o, "id");
    r.isCompleted = BooleanOf(o, "isCompleted");
    // The fields of the new event are overwritten in any case, so a heat time missing from the
    // stream reads as 0, not as NOT_RACED.
    r.qualHeat1Result = SingleOf(o, "qualHeat1Result");
    r.qualHeat2Result = SingleOf(o, "qualHeat2Result");
    r.qualHeat3Result = SingleOf(o, "qualHeat3Result");
    r.finalHeatResult = SingleOf(o, "finalHeatResult");
    r.isCleanFinalRace = BooleanOf(o, "isCleanFinalRace");
    r.hasUnusedTurnsFinalRace = BooleanOf(o, "hasUnusedTurnsFinalRace");
    Records(ListOf(o, "driversQualifyingResults"), r.driversQualifyingResults);
    Records(ListOf(o, "driversFinalResults"), r.driversFinalResults);
}

void RecordReader::Decode(const Object& o, DriverResult& r) {
    r.driverId = StringOf(o, "driverId");
    r.result = SingleOf(o, "result");
}

void RecordReader::Decode(const Object& o, ChampionshipHistory& r) {
    r.isChampionshipCompleted = BooleanOf(o, "isChampionshipCompleted");
    r.championshipId = StringOf(o, "championshipId");
    r.totalPosition = Int32Of(o, "totalPosition");
    r.totalPoints = Int32Of(o, "totalPoints");
    r.totalMoney = Int32Of(o, "totalMoney");
    // Events that a status list also holds come out as the same objects if this reader has read
    // both.
    Records(ListOf(o, "championshipEvents"), r.championshipEvents);
}

}  // namespace arc
