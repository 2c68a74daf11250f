#pragma once
// Turns the object graph of one stream back into the save record's values. Members are matched
// by name, whatever library the classes were recorded under: a member the stream lacks reads as
// zero, false, empty (as the runtime leaves it), a member the class does not have is ignored,
// and a null string or list reads as empty. A graph object that several lists hold becomes one
// shared record. A value of the wrong type, or a missing entry in a list of records, throws
// nrbf::FormatError naming the class and member.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"
#include "player/save/ChampionshipHistory.h"
#include "player/save/ChampionshipStatus.h"
#include "player/save/CourseStatistics.h"

namespace arc {

class RecordReader {
public:
    std::vector<std::string> StringList(const nrbf::Value& v);
    std::vector<int32_t> Int32List(const nrbf::Value& v);

    // Lists of records; the overload is chosen by the vector that receives them.
    void Records(const nrbf::Value& v, std::vector<std::shared_ptr<CourseStatistics>>& out);
    void Records(const nrbf::Value& v, std::vector<std::shared_ptr<CourseLapStatistics>>& out);
    void Records(const nrbf::Value& v, std::vector<std::shared_ptr<ChampionshipStatus>>& out);
    void Records(const nrbf::Value& v, std::vector<std::shared_ptr<ChampionshipEvent>>& out);
    void Records(const nrbf::Value& v, std::vector<std::shared_ptr<DriverResult>>& out);
    void Records(const nrbf::Value& v, std::vector<std::shared_ptr<ChampionshipHistory>>& out);

private:
    template <class T>
    void RecordList(const nrbf::Value& v, const char* className, std::vector<std::shared_ptr<T>>& out);

    void Decode(const nrbf::Object& o, CourseStatistics& r);
    void Decode(const nrbf::Object& o, CourseLapStatistics& r);
    void Decode(const nrbf::Object& o, ChampionshipStatus& r);
    void Decode(const nrbf::Object& o, ChampionshipEvent& r);
    void Decode(const nrbf::Object& o, DriverResult& r);
    void Decode(const nrbf::Object& o, ChampionshipHistory& r);

    std::unordered_map<const nrbf::Object*, std::shared_ptr<void>> decoded;
};

}  // namespace arc
