// Save files whose streams are well formed but hold the wrong thing at some position: the load
// stops there with a reason and keeps the values before it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/nrbf/NetCollections.h"
#include "platform/nrbf/NrbfWriter.h"
#include "player/save/RecordWriter.h"
#include "player/save/SaveData.h"

namespace arc {
namespace {

using nrbf::ClassLayout;
using nrbf::CollectionWriter;
using nrbf::Graph;
using nrbf::ListElement;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

const std::string LIB(DEFAULT_RECORD_LIBRARY);

struct WrongValueCase {
    const char* what;
    // Counted from 1, as in the error messages.
    int index;  // the value that holds the wrong thing
    std::function<void(Graph&)> build;
    // A part of the expected message, not the whole of it.
    const char* reason;
};

// Gives access to the stored members behind a finished list or queue, so that a case can damage
// one of them. The root has to be an object already.
nrbf::Object& Root(Graph& g) {
    return *g.root.AsObject();
}

// Built by hand from the lap outwards, so that lapTime can be declared as an Int32. Each layout
// has only the member that leads to the lap, and the wrong type is what the load has to report.
void LapTimeAsInt32(Graph& g) {
    CollectionWriter cw(g);
    ClassLayout& lapLayout = g.NewLayout("CourseLapStatistics", LIB);
    lapLayout.Add("lapTime", MemberType::OfPrimitive(PrimitiveType::Int32));
    nrbf::Object& lap = g.NewObject(lapLayout);
    // Values stand in the order in which members were added to the layout, so 0 is lapTime.
    lap.values[0] = Value::OfInt32(30);
    ClassLayout& courseLayout = g.NewLayout("CourseStatistics", LIB);
    courseLayout.Add("fewestTurns", MemberType::OfSystemClass(nrbf::ListTypeName(ListElement::OfClass("CourseLapStatistics", LIB))));
    nrbf::Object& course = g.NewObject(courseLayout);
    course.values[0] = cw.List(ListElement::OfClass("CourseLapStatistics", LIB), {Value::OfObject(&lap)});
    g.root = cw.List(ListElement::OfClass("CourseStatistics", LIB), {Value::OfObject(&course)});
}

const WrongValueCase CASES[] = {
    {"a bool where an int is due", 2, [](Graph& g) { g.root = CollectionWriter(g).BoxedBoolean(true); }, "expected a boxed System.Int32"},
    {"an int where a string is due", 14, [](Graph& g) { g.root = CollectionWriter(g).BoxedInt32(1); }, "expected a string"},
    {"a string where a list is due", 26, [](Graph& g) { g.root = g.NewString("x"); }, "expected a List of System.String"},
    {"string list where course records are due", 3, [](Graph& g) { g.root = RecordWriter(g, SaveFormat()).StringList({"x"}); },
     "expected a List of CourseStatistics"},
    {"a missing course record", 3, [](Graph& g) { g.root = CollectionWriter(g).List(ListElement::OfClass("CourseStatistics", LIB), {Value()}); },
     "holds null"},
    {"a course record of another class", 3,
     [](Graph& g) {
         // The list still declares CourseStatistics as its element class; only the object inside
         // it is of another class.
         nrbf::Object& other = g.NewObject(g.NewLayout("Other", LIB));
         g.root = CollectionWriter(g).List(ListElement::OfClass("CourseStatistics", LIB), {Value::OfObject(&other)});
     },
     "holds a Other object"},
    {"a lap time stored as an Int32", 3, LapTimeAsInt32, "CourseLapStatistics.lapTime is not a Single"},
    {"a list claiming more items than slots", 13,
     [](Graph& g) {
         g.root = RecordWriter(g, SaveFormat()).Int32List({1});
         // Raises the stored item count to 9 after a list of one item has been built, which leaves
         // the slots as they were.
         Root(g).values[1] = Value::OfInt32(9);
     },
     "claims 9 items"},
    {"a queue head outside its slots", 9,
     [](Graph& g) {
         g.root = CollectionWriter(g).DateTimeQueue({DateTime::FromCivil(2026, 1, 1, 0, 0, 0)});
         // Moves the head to 7 in a queue built from a single time.
         Root(g).values[1] = Value::OfInt32(7);
     },
     "do not fit"},
    {"a queued time past the last date", 10,
     [](Graph& g) {
         g.root = CollectionWriter(g).DateTimeQueue({DateTime{}});
         // Patched into the slot as raw bits once the queue exists, so the queue around it stays
         // well formed.
         Root(g).values[0].AsArray()->elements[0] = Value::OfPrimitive(PrimitiveType::DateTime, 0x3FFFFFFFFFFFFFFF);
     },
     "no valid DateTime"},
    {"a day counted twice", 11, [](Graph& g) { g.root = CollectionWriter(g).Int32Dictionary({{261224, 1}, {261224, 2}}); }, "twice"},
    {"a championship state that is a bare number", 21,
     [](Graph& g) {
         std::vector<std::shared_ptr<ChampionshipStatus>> status{std::make_shared<ChampionshipStatus>()};
         g.root = RecordWriter(g, SaveFormat()).Records(status);
         // Walks from the list to its slots, to the one status and to its first member, the state.
         // A plain Int32 there is refused whatever its number, because the state has to be stored
         // as its enum type.
         Root(g).values[0].AsArray()->elements[0].AsObject()->values[0] = Value::OfInt32(3);
     },
     "is not a ChampionshipState"},
};

// A default file up to `index`, then the stream of `g` as that value.
std::vector<uint8_t> FileWith(int index, const Graph& g) {
    std::vector<uint8_t> defaults = SaveData().Serialize();
    // Loads the default file only to learn where each stream starts. For index 3 the bytes before
    // streams[2] are kept, which are values 1 and 2, and the wrong stream is appended as the last
    // one.
    SaveLoadReport layout = SaveData().Load(defaults);
    std::vector<uint8_t> bytes(defaults.begin(), defaults.begin() + static_cast<long>(layout.streams[static_cast<size_t>(index - 1)].offset));
    nrbf::WriteStream(g, bytes);
    return bytes;
}

class SaveWrongValue : public testing::TestWithParam<WrongValueCase> {};

TEST_P(SaveWrongValue, StopsTheLoadThereWithAReason) {
    Graph g;
    GetParam().build(g);
    SaveData data;
    // A mark that differs from the default of 500, so the end of the test can tell whether the
    // coins were loaded.
    data.coinsCount = 1;
    SaveLoadReport report = data.Load(FileWith(GetParam().index, g));
    EXPECT_EQ(report.valuesRead, GetParam().index - 1);
    // The bracket closes the number, so value 2 is not mistaken for value 21. The rfind from
    // position 0 then checks that the message starts with this label.
    std::string label = "value " + std::to_string(GetParam().index) + " (";
    EXPECT_EQ(report.error.rfind(label, 0), 0u) << report.error;
    EXPECT_NE(report.error.find(GetParam().reason), std::string::npos) << report.error;
    // The coins are value 8. A stop after it has already loaded 500 from the default file; an
    // earlier stop leaves the 1 in place.
    EXPECT_EQ(data.coinsCount, GetParam().index > 8 ? 500 : 1);
}

INSTANTIATE_TEST_SUITE_P(Values, SaveWrongValue, testing::ValuesIn(CASES), [](const testing::TestParamInfo<WrongValueCase>& info) {
    std::string name;
    // Test names allow only letters, digits and underscores, so everything else becomes an
    // underscore. The cast is needed because isalnum is undefined for negative char values.
    for (const char* c = info.param.what; *c; c++) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// With no bytes at all the load fails at the first value, and the record keeps what it held before
// instead of falling back to defaults.
TEST(SaveFileLoad, AnEmptyFileIsAnErrorThatChangesNothing) {
    SaveData data;
    data.diamondsCount = 9;
    SaveLoadReport report = data.Load(std::vector<uint8_t>{});
    EXPECT_EQ(report.error, "value 1 (savefileVersion): the file ends before it");
    EXPECT_EQ(data.diamondsCount, 9);
}

}  // namespace
}  // namespace arc
