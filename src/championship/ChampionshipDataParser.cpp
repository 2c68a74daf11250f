#include "championship/ChampionshipDataParser.h"

#include "courses/CourseXmlParser.h"
#include "platform/XmlReader.h"

namespace arc {

namespace {
using Kind = XmlReader::NodeKind;

bool IsStart(const XmlReader& r, const char* name) { return r.Kind() == Kind::Element && r.Name() == name; }
bool IsEndTag(const XmlReader& r, const char* name) { return r.Kind() == Kind::EndElement && r.Name() == name; }

std::string RequiredText(XmlReader& r, const char* attribute) {
    const auto v = r.Attribute(attribute);
    if (!v) r.Fail("<" + r.Name() + "> needs the attribute " + attribute);
    return *v;
}

int ElementInt(XmlReader& r, const char* what) { return CourseXmlParser::ParseInt(r, r.ReadElementText(), what); }

void ReadCar(XmlReader& r, ChampionshipCourseData& course) {
    const auto speed = r.Attribute("speed");
    course.carSetting = CourseCarSetting(std::nullopt, CourseXmlParser::RequiredFloat(r, "startX"),
                                         CourseXmlParser::RequiredFloat(r, "startY"),
                                         CourseXmlParser::RequiredFloat(r, "startRotation"));
    // Absent or empty: the car keeps its own speed; anything else must be a number.
    if (speed && !speed->empty()) course.carSetting.speed = CourseXmlParser::ParseFloat(r, *speed, "car speed");
}

void ReadCameraSetting(XmlReader& r, ChampionshipCourseData& course) {
    const float v[6] = {CourseXmlParser::RequiredFloat(r, "startX"), CourseXmlParser::RequiredFloat(r, "startY"),
                        CourseXmlParser::RequiredFloat(r, "minX"),   CourseXmlParser::RequiredFloat(r, "minY"),
                        CourseXmlParser::RequiredFloat(r, "maxX"),   CourseXmlParser::RequiredFloat(r, "maxY")};
    course.cameraSetting.emplace(v[0], v[1], v[2], v[3], v[4], v[5]);
}

void ReadCourseElement(XmlReader& r, ChampionshipCourseData& course) {
    const std::string element = r.Name();
    if (element == "name") course.name = r.ReadElementText();
    else if (element == "number") course.number = ElementInt(r, "number");
    else if (element == "scenePath") course.scenePath = r.ReadElementText();
    else if (element == "iconUrl") course.iconUrl = r.ReadElementText();
    else if (element == "maxTurnsQual") course.maxTurnsQual = ElementInt(r, "maxTurnsQual");
    else if (element == "maxTurnsFinal") course.maxTurnsFinal = ElementInt(r, "maxTurnsFinal");
    else if (element == "rankTimesQual") course.SetIdealDriverTimesQual(r, RequiredText(r, "times"));
    else if (element == "rankTimesFinal") course.SetIdealDriverTimesFinal(r, RequiredText(r, "times"));
    else if (element == "flyoverPoints") CourseXmlParser::ParseFlyoverPoints(r, course.flyoverPoints);
    else if (element == "cameraSetting") ReadCameraSetting(r, course);
    else if (element == "car") ReadCar(r, course);
    else if (element == "gameObjects") {
        course.finishlineObjectName = r.Attribute("finishline").value_or("");
        course.midwayPointObjectName = r.Attribute("midwayPoint").value_or("");
    }
}

void ReadChampionshipElement(XmlReader& r, ChampionshipData& championship) {
    const std::string element = r.Name();
    if (element == "name") championship.championshipName = r.ReadElementText();
    else if (element == "prizeMoney")
        championship.SetPrizeMoney(r, r.Attribute("rank"), r.Attribute("cleanRace"), r.Attribute("unusedTurns"));
    else if (element == "lapsQualification") championship.lapsQualification = ElementInt(r, "lapsQualification");
    else if (element == "lapsFinal") championship.lapsFinal = ElementInt(r, "lapsFinal");
    else if (element == "leaderboardId") championship.leaderboardId = r.ReadElementText();
    else if (element == "rewards") championship.SetRankRewards(r, r.Attribute("rank"));
    else if (element == "driverList") ChampionshipDataParser::ParseDriverData(r, championship.drivers);
    else if (element == "courseList") ChampionshipDataParser::ParseCourseData(r, championship.courses);
}
}  // namespace

std::vector<std::shared_ptr<const ChampionshipData>> ChampionshipDataParser::ParseChampionshipXml(
    const std::string& championshipXml, const std::string& documentName) {
    std::vector<std::shared_ptr<const ChampionshipData>> list;
    try {
        XmlReader r(championshipXml, documentName);
        std::shared_ptr<ChampionshipData> championship;
        while (r.Read()) {
            if (!championship) {
                if (IsStart(r, "championship")) {
                    championship = std::make_shared<ChampionshipData>(r.Attribute("id").value_or(""));
                    if (r.IsEmptyElement()) list.push_back(std::move(championship));
                }
            } else if (IsEndTag(r, "championship")) {
                list.push_back(std::move(championship));
            } else if (r.Kind() == Kind::Element) {
                ReadChampionshipElement(r, *championship);
            }
        }
    } catch (const XmlError& e) {
        throw CatalogueError(e.what());
    }
    return list;
}

void ChampionshipDataParser::ParseDriverData(XmlReader& r, std::vector<DriverData>& drivers) {
    if (r.IsEmptyElement()) return;
    while (r.Read() && !IsEndTag(r, "driverList")) {
        if (!IsStart(r, "driver")) continue;
        std::string name = RequiredText(r, "name");
        const int rank = CourseXmlParser::ParseInt(r, RequiredText(r, "rank"), "rank");
        drivers.emplace_back(std::move(name), rank, CourseXmlParser::RequiredFloat(r, "variation"));
    }
}

void ChampionshipDataParser::ParseCourseData(XmlReader& r, std::vector<ChampionshipCourseData>& courses) {
    if (r.IsEmptyElement()) return;
    std::optional<ChampionshipCourseData> course;
    while (r.Read() && !IsEndTag(r, "courseList")) {
        if (!course) {
            if (IsStart(r, "course")) {
                course.emplace(r.Attribute("id").value_or(""));
                if (r.IsEmptyElement()) {
                    courses.push_back(std::move(*course));
                    course.reset();
                }
            }
        } else if (IsEndTag(r, "course")) {
            courses.push_back(std::move(*course));
            course.reset();
        } else if (r.Kind() == Kind::Element) {
            ReadCourseElement(r, *course);
        }
    }
}

}  // namespace arc
