#include "championship/ChampionshipData.h"

#include "courses/CourseXmlParser.h"
#include "platform/XmlReader.h"
#include "presentation/Language.h"

namespace arc {

namespace {
// "a|b|c" as values under keys 1, 2, 3, ...: an existing key is overwritten.
template <class T, class Parse>
void StoreBarList(const std::string& text, std::map<int, T>& into, Parse parse) {
    int key = 1;
    size_t begin = 0;
    while (true) {
        const size_t bar = text.find('|', begin);
        into[key++] = parse(text.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin));
        if (bar == std::string::npos) return;
        begin = bar + 1;
    }
}

void StoreTimes(XmlReader& reader, const std::string& text, std::map<int, float>& into) {
    StoreBarList(text, into, [&](const std::string& v) { return CourseXmlParser::ParseFloat(reader, v, "times"); });
}

void StoreInts(XmlReader& reader, const std::string& text, std::map<int, int>& into, const char* what) {
    StoreBarList(text, into, [&](const std::string& v) { return CourseXmlParser::ParseInt(reader, v, what); });
}

const std::string& Required(XmlReader& reader, const std::optional<std::string>& value, const char* attribute) {
    if (!value) reader.Fail("<" + reader.Name() + "> needs the attribute " + attribute);
    return *value;
}
}  // namespace

std::string DriverData::GetTranslatedName() const { return Language::Instance().GetPhrase(name); }

std::string ChampionshipCourseData::GetTranslatedName() const { return Language::Instance().GetPhrase(name); }

void ChampionshipCourseData::SetIdealDriverTimesQual(XmlReader& reader, const std::string& text) {
    StoreTimes(reader, text, idealDriverTimesQual);
}

void ChampionshipCourseData::SetIdealDriverTimesFinal(XmlReader& reader, const std::string& text) {
    StoreTimes(reader, text, idealDriverTimesFinal);
}

std::string ChampionshipData::GetTranslatedChampionshipName() const {
    return Language::Instance().GetPhrase(championshipName);
}

int ChampionshipData::GetRankPrizeMoney(int rank) const {
    const auto it = rankPrizeMoney.find(rank);
    return it == rankPrizeMoney.end() ? 0 : it->second;
}

int ChampionshipData::GetRankRewards(int rank) const {
    if (rank < 1 || rank > 3) return 0;
    const auto it = rankRewards.find(rank);
    return it == rankRewards.end() ? 0 : it->second;
}

int ChampionshipData::GetChampionshipPoints(int position) {
    return position >= 1 && position <= 8 ? POINTS[position - 1] : 0;
}

const ChampionshipCourseData* ChampionshipData::GetCourseDataByNumber(int number) const {
    for (const auto& course : courses)
        if (course.number == number) return &course;
    return nullptr;
}

const DriverData* ChampionshipData::GetDriverByIdName(const std::string& idName) const {
    for (const auto& driver : drivers)
        if (driver.name == idName) return &driver;
    return nullptr;
}

void ChampionshipData::SetPrizeMoney(XmlReader& reader, const std::optional<std::string>& rank,
                                     const std::optional<std::string>& cleanRace, const std::optional<std::string>& unusedTurns) {
    StoreInts(reader, Required(reader, rank, "rank"), rankPrizeMoney, "prize money");
    cleanRacePrizeMoney = CourseXmlParser::ParseInt(reader, Required(reader, cleanRace, "cleanRace"), "cleanRace");
    unusedTurnsPrizeMoney = CourseXmlParser::ParseInt(reader, Required(reader, unusedTurns, "unusedTurns"), "unusedTurns");
}

void ChampionshipData::SetRankRewards(XmlReader& reader, const std::optional<std::string>& rank) {
    StoreInts(reader, Required(reader, rank, "rank"), rankRewards, "rewards");
}

}  // namespace arc
