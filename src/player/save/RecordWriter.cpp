/*
 * Turns save records into objects of an nrbf graph, the counterpart of RecordReader. A Records
 * overload passes its class name to RecordList, which sends each entry through Shared; Shared
 * calls Encode once per record object, and Encode takes an object from NewRecord and fills its
 * values, calling Records again for nested lists. The writer remembers layouts, list elements and
 * written records, so records that share objects must go through the same RecordWriter to stay
 * shared.
 */
#include "player/save/RecordWriter.h"

#include <utility>

namespace arc {

using nrbf::ClassLayout;
using nrbf::ListElement;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

MemberType Primitive(PrimitiveType type) {
    return MemberType::OfPrimitive(type);
}

MemberType StringListType() {
    return MemberType::OfSystemClass(nrbf::ListTypeName(ListElement::OfString()));
}

}  // namespace

// Records, strings and lists all go into the graph passed here, since collections is built on the
// same one.
RecordWriter::RecordWriter(nrbf::Graph& graph, const SaveFormat& format)
    : graph(graph), collections(graph), library(format.recordLibrary) {}

// The declared type of a list member. It uses the same class name and library as Element, so the
// type in a layout agrees with the list stored there.
MemberType RecordWriter::ListOf(const char* className) const {
    return MemberType::OfSystemClass(nrbf::ListTypeName(ListElement::OfClass(className, library)));
}

const ListElement& RecordWriter::Element(const char* className) {
    for (const ListElement& e : elements) {
        if (e.className == className) return e;
    }
    return elements.emplace_back(ListElement::OfClass(className, library));
}

MemberType RecordWriter::ClassType(const char* className) const {
    return MemberType::OfClass(className, library);
}

// declare runs only when a class is first met; later records of that class share the layout. It
// gets the writer for ListOf and ClassType, which add no layouts themselves. The caller must then
// set the values in the order in which declare added the members.
nrbf::Object& RecordWriter::NewRecord(const char* className, void (*declare)(ClassLayout&, const RecordWriter&)) {
    auto it = layouts.find(className);
    if (it == layouts.end()) {
        it = layouts.emplace(className, &graph.NewLayout(className, library)).first;
        declare(*it->second, *this);
    }
    return graph.NewObject(*it->second);
}

Value RecordWriter::StringList(const std::vector<std::string>& items) {
    std::vector<Value> values;
    for (const std::string& s : items) values.push_back(graph.NewString(s));
    return collections.List(ListElement::OfString(), std::move(values));
}

Value RecordWriter::Int32List(const std::vector<int32_t>& items) {
    std::vector<Value> values;
    for (int32_t v : items) values.push_back(Value::OfInt32(v));
    return collections.List(ListElement::OfInt32(), std::move(values));
}

template <class T>
Value RecordWriter::Shared(const std::shared_ptr<T>& record) {
    // A null pointer becomes a null entry, which RecordReader::RecordList refuses with a
    // FormatError, so lists meant to be read back must hold none.
    if (!record) return Value();
    // The key is the record's address, so records must stay alive while the writer is in use; a
    // new one at a freed address would be taken for the old.
    auto it = written.find(record.get());
    if (it != written.end()) return it->second;
    // Encode may add to written through nested lists, so the iterator from the lookup above is not
    // used after it.
    Value v = Encode(*record);
    written.emplace(record.get(), v);
    return v;
}

template <class T>
Value RecordWriter::RecordList(const char* className, const std::vector<std::shared_ptr<T>>& items) {
    std::vector<Value> values;
    values.reserve(items.size());
    for (const auto& record : items) values.push_back(Shared(record));
    return collections.List(Element(className), std::move(values));
}

Value RecordWriter::Records(const std::vector<std::shared_ptr<CourseStatistics>>& items) {
    return RecordList("CourseStatistics", items);
}

Value RecordWriter::Records(const std::vector<std::shared_ptr<CourseLapStatistics>>& items) {
    return RecordList("CourseLapStatistics", items);
}

Value RecordWriter::Records(const std::vector<std::shared_ptr<ChampionshipStatus>>& items) {
    return RecordList("ChampionshipStatus", items);
}

Value RecordWriter::Records(const std::vector<std::shared_ptr<ChampionshipEvent>>& items) {
    return RecordList("ChampionshipEvent", items);
}

Value RecordWriter::Records(const std::vector<std::shared_ptr<DriverResult>>& items) {
    return RecordList("DriverResult", items);
}

Value RecordWriter::Records(const std::vector<std::shared_ptr<ChampionshipHistory>>& items) {
    return RecordList("ChampionshipHistory", items);
}

Value RecordWriter::Encode(const CourseLapStatistics& r) {
    nrbf::Object& o = NewRecord("CourseLapStatistics", [](ClassLayout& l, const RecordWriter&) {
        l.Add("lapTime", Primitive(PrimitiveType::Single))
            .Add("turnsUsed", Primitive(PrimitiveType::Int32))
            .Add("flagsCollected", Primitive(PrimitiveType::Int32));
    });
    // Values carry no names and are matched to the Add calls by position. Swapping turnsUsed and
    // flagsCollected here alone would exchange them without an error, as both are Int32.
    o.values = {Value::OfSingle(r.lapTime), Value::OfInt32(r.turnsUsed), Value::OfInt32(r.flagsCollected)};
    return Value::OfObject(&o);
}

Value RecordWriter::Encode(const CourseStatistics& r) {
    nrbf::Object& o = NewRecord("CourseStatistics", [](ClassLayout& l, const RecordWriter& w) {
        l.Add("courseName", MemberType::OfString())
            .Add("fewestTurns", w.ListOf("CourseLapStatistics"))
            .Add("fastestTime", w.ListOf("CourseLapStatistics"))
            .Add("clearedChallenges", StringListType())
            .Add("hasPaidToUnlock", Primitive(PrimitiveType::Boolean));
    });
    // Braces evaluate left to right, so fewestTurns is encoded first, and a lap that fastestTime
    // also holds is then found in written and reused.
    o.values = {graph.NewString(r.courseName), Records(r.fewestTurns), Records(r.fastestTime),
                StringList(r.clearedChallenges), Value::OfBoolean(r.hasPaidToUnlock)};
    return Value::OfObject(&o);
}

// Makes a new object on each call, as a state does not go through Shared. StateOf in RecordReader
// checks for this class name and value__, so both sides must change together.
Value RecordWriter::State(ChampionshipStatus::ChampionshipState state) {
    // An enumeration is a value type nested in its class: written inline, under the joined name.
    nrbf::Object& o = NewRecord("ChampionshipStatus+ChampionshipState", [](ClassLayout& l, const RecordWriter&) {
        l.Add("value__", Primitive(PrimitiveType::Int32));
    });
    o.valueType = true;
    o.values = {Value::OfInt32(static_cast<int32_t>(state))};
    return Value::OfObject(&o);
}

Value RecordWriter::Encode(const ChampionshipStatus& r) {
    nrbf::Object& o = NewRecord("ChampionshipStatus", [](ClassLayout& l, const RecordWriter& w) {
        l.Add("currentState", w.ClassType("ChampionshipStatus+ChampionshipState"))
            .Add("currentChampionshipId", MemberType::OfString())
            .Add("currentEventNumber", Primitive(PrimitiveType::Int32))
            .Add("championshipEvents", w.ListOf("ChampionshipEvent"));
    });
    // o is still in use after State and Records have added objects to the graph, so the graph must
    // not move its existing objects.
    o.values = {State(r.currentState), graph.NewString(r.currentChampionshipId), Value::OfInt32(r.currentEventNumber),
                Records(r.championshipEvents)};
    return Value::OfObject(&o);
}

Value RecordWriter::Encode(const ChampionshipEvent& r) {
    nrbf::Object& o = NewRecord("ChampionshipEvent", [](ClassLayout& l, const RecordWriter& w) {
        l.Add("id", Primitive(PrimitiveType::Int32)).Add("isCompleted", Primitive(PrimitiveType::Boolean));
        // Adds four Single members in this order, which the four heat results in values below must
        // follow.
        for (const char* heat : {"qualHeat1Result", "qualHeat2Result", "qualHeat3Result", "finalHeatResult"})
            l.Add(heat, Primitive(PrimitiveType::Single));
        l.Add("isCleanFinalRace", Primitive(PrimitiveType::Boolean))
            .Add("hasUnusedTurnsFinalRace", Primitive(PrimitiveType::Boolean))
            .Add("driversQualifyingResults", w.ListOf("DriverResult"))
            .Add("driversFinalResults", w.ListOf("DriverResult"));
    });
    o.values = {Value::OfInt32(r.id),
                Value::OfBoolean(r.isCompleted),
                Value::OfSingle(r.qualHeat1Result),
                Value::OfSingle(r.qualHeat2Result),
                Value::OfSingle(r.qualHeat3Result),
                Value::OfSingle(r.finalHeatResult),
                Value::OfBoolean(r.isCleanFinalRace),
                Value::OfBoolean(r.hasUnusedTurnsFinalRace),
                Records(r.driversQualifyingResults),
                Records(r.driversFinalResults)};
    return Value::OfObject(&o);
}

Value RecordWriter::Encode(const DriverResult& r) {
    nrbf::Object& o = NewRecord("DriverResult", [](ClassLayout& l, const RecordWriter&) {
        l.Add("driverId", MemberType::OfString()).Add("result", Primitive(PrimitiveType::Single));
    });
    o.values = {graph.NewString(r.driverId), Value::OfSingle(r.result)};
    return Value::OfObject(&o);
}

// An event this writer has already encoded for a status is reused here, so archive and status
// refer to one object in the graph.
Value RecordWriter::Encode(const ChampionshipHistory& r) {
    nrbf::Object& o = NewRecord("ChampionshipHistory", [](ClassLayout& l, const RecordWriter& w) {
        l.Add("isChampionshipCompleted", Primitive(PrimitiveType::Boolean)).Add("championshipId", MemberType::OfString());
        for (const char* total : {"totalPosition", "totalPoints", "totalMoney"}) l.Add(total, Primitive(PrimitiveType::Int32));
        l.Add("championshipEvents", w.ListOf("ChampionshipEvent"));
    });
    o.values = {Value::OfBoolean(r.isChampionshipCompleted), graph.NewString(r.championshipId),
                Value::OfInt32(r.totalPosition), Value::OfInt32(r.totalPoints), Value::OfInt32(r.totalMoney),
                Records(r.championshipEvents)};
    return Value::OfObject(&o);
}

}  // namespace arc
