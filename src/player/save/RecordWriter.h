#pragma once
// Turns the save record's values into the object graph of one stream: the game's record classes
// under the configured library name, and .NET's collections around them. A record object that
// several lists hold (a lap that is both records of a course) becomes one graph object, which
// the stream then writes once and refers to twice.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/NetCollections.h"
#include "platform/nrbf/NrbfGraph.h"
#include "player/save/ChampionshipHistory.h"
#include "player/save/ChampionshipStatus.h"
#include "player/save/CourseStatistics.h"
#include "player/save/SaveFormat.h"

namespace arc {

class RecordWriter {
public:
    RecordWriter(nrbf::Graph& graph, const SaveFormat& format);

    nrbf::CollectionWriter& Collections() { return collections; }
    nrbf::Value String(const std::string& text) { return graph.NewString(text); }

    nrbf::Value StringList(const std::vector<std::string>& items);
    nrbf::Value Int32List(const std::vector<int32_t>& items);
    nrbf::Value Records(const std::vector<std::shared_ptr<CourseStatistics>>& items);
    nrbf::Value Records(const std::vector<std::shared_ptr<CourseLapStatistics>>& items);
    nrbf::Value Records(const std::vector<std::shared_ptr<ChampionshipStatus>>& items);
    nrbf::Value Records(const std::vector<std::shared_ptr<ChampionshipEvent>>& items);
    nrbf::Value Records(const std::vector<std::shared_ptr<DriverResult>>& items);
    nrbf::Value Records(const std::vector<std::shared_ptr<ChampionshipHistory>>& items);

private:
    template <class T>
    nrbf::Value RecordList(const char* className, const std::vector<std::shared_ptr<T>>& items);
    // The graph object of `record`, made on first use.
    template <class T>
    nrbf::Value Shared(const std::shared_ptr<T>& record);

    nrbf::Value Encode(const CourseStatistics& r);
    nrbf::Value Encode(const CourseLapStatistics& r);
    nrbf::Value Encode(const ChampionshipStatus& r);
    nrbf::Value Encode(const ChampionshipEvent& r);
    nrbf::Value Encode(const DriverResult& r);
    nrbf::Value Encode(const ChampionshipHistory& r);
    nrbf::Value State(ChampionshipStatus::ChampionshipState state);

    // A new object of the game class `className`; `declare` adds the members to its layout
    // the first time the class is met in this graph.
    nrbf::Object& NewRecord(const char* className, void (*declare)(nrbf::ClassLayout&, const RecordWriter&));
    nrbf::MemberType ListOf(const char* className) const;
    nrbf::MemberType ClassType(const char* className) const;
    // The list element of a game class, made once per graph.
    const nrbf::ListElement& Element(const char* className);

    nrbf::Graph& graph;
    nrbf::CollectionWriter collections;
    std::string library;
    std::unordered_map<std::string, nrbf::ClassLayout*> layouts;
    std::unordered_map<const void*, nrbf::Value> written;
    std::deque<nrbf::ListElement> elements;
};

}  // namespace arc
