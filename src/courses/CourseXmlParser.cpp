#include "courses/CourseXmlParser.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "platform/XmlReader.h"

namespace arc {

namespace {
using Kind = XmlReader::NodeKind;

bool IsStart(const XmlReader& r, const char* name) { return r.Kind() == Kind::Element && r.Name() == name; }
bool IsEnd(const XmlReader& r, const char* name) {
    // A self-closed element has no separate end node, so it counts as its own end.
    return (r.Kind() == Kind::EndElement && r.Name() == name) || (r.Kind() == Kind::Element && r.Name() == name && r.IsEmptyElement());
}

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    // For " 12 " the first kept index is 1 and the last is 2, so 2 - 1 + 1 = 2 characters are
    // copied.
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

[[noreturn]] void Fail(XmlReader& r, const std::string& message) {
    throw CatalogueError(r.DocumentName() + ":" + std::to_string(r.Line()) + ": " + message);
}

std::optional<std::string> OptionalAttribute(XmlReader& r, const char* name) { return r.Attribute(name); }

// Only a missing or zero-length value counts as absent. A value of blanks passes, and the number
// parsers then reject it.
bool HasValue(const std::optional<std::string>& v) { return v && !v->empty(); }

void ReadTextElement(XmlReader& r, CourseData& course, const std::string& element) {
    // The text is stored as read, without the trimming that numbers get.
    std::string text = r.ReadElementText();
    if (element == "name") course.name = text;
    else if (element == "number") course.number = text;
    else if (element == "scenePath") course.scenePath = text;
    else if (element == "courseSubIndex") course.subIndex = text;
    else if (element == "iconUrl") course.iconUrl = text;
    else if (element == "leaderboardId") course.leaderboardId = text;
}

bool IsTextElement(const std::string& e) {
    return e == "name" || e == "number" || e == "scenePath" || e == "courseSubIndex" || e == "iconUrl" || e == "leaderboardId";
}

// Elements with other names are ignored. A repeated single value overwrites the earlier one, while
// a repeated challenges or flyoverPoints element adds to its list.
void ReadCourseElement(XmlReader& r, CourseData& course) {
    // The name is copied because reading the element's text moves the reader, and the name is
    // still needed afterwards to pick the field.
    const std::string element = r.Name();
    if (IsTextElement(element)) {
        ReadTextElement(r, course, element);
    } else if (element == "maxTurns") {
        course.maxTurns = CourseXmlParser::ParseInt(r, r.ReadElementText(), "maxTurns");
    } else if (element == "unlockTrophyAmount") {
        course.unlockTrophyAmount = CourseXmlParser::ParseInt(r, r.ReadElementText(), "unlockTrophyAmount");
    } else if (element == "challenges") {
        CourseXmlParser::ParseChallenges(r, course.challenges);
    } else if (element == "flyoverPoints") {
        CourseXmlParser::ParseFlyoverPoints(r, course.flyoverPoints);
    } else if (element == "cameraSetting") {
        // All six attributes are required. A braced list is evaluated left to right, so the first
        // one missing in this order is the one reported.
        const float v[6] = {CourseXmlParser::RequiredFloat(r, "startX"), CourseXmlParser::RequiredFloat(r, "startY"),
                            CourseXmlParser::RequiredFloat(r, "minX"),   CourseXmlParser::RequiredFloat(r, "minY"),
                            CourseXmlParser::RequiredFloat(r, "maxX"),   CourseXmlParser::RequiredFloat(r, "maxY")};
        course.cameraSetting.emplace(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (element == "car") {
        const auto speed = OptionalAttribute(r, "speed");
        course.carSetting = CourseCarSetting(std::nullopt, CourseXmlParser::RequiredFloat(r, "startX"),
                                             CourseXmlParser::RequiredFloat(r, "startY"),
                                             CourseXmlParser::RequiredFloat(r, "startRotation"));
        // An absent or empty speed keeps the car's own; a present one must be a number.
        if (HasValue(speed)) course.carSetting.speed = CourseXmlParser::ParseFloat(r, *speed, "car speed");
    } else if (element == "gameObjects") {
        course.flagObjectName = OptionalAttribute(r, "flags");
        course.finishlineObjectName = OptionalAttribute(r, "finishline");
        course.midwayPointObjectName = OptionalAttribute(r, "midwayPoint");
    }
}
}  // namespace

namespace {
// The common case of a plain decimal number without a stream (the catalogue has thousands of
// them); false leaves anything unusual to the stream, which decides what is a number.
bool LooksPlain(const std::string& t) {
    const size_t digits = t.size() > 1 && t[0] == '-' ? 1 : 0;
    if (digits == t.size() || !(std::isdigit(static_cast<unsigned char>(t[digits])) || t[digits] == '.')) return false;
    return t.find_first_not_of("0123456789.eE+-") == std::string::npos;
}

bool ParsePlain(const std::string& t, int& out) {
    if (!LooksPlain(t)) return false;
    const auto [stop, error] = std::from_chars(t.data(), t.data() + t.size(), out);
    return error == std::errc() && stop == t.data() + t.size();
}

bool ParsePlain(const std::string& t, float& out) {
    if (!LooksPlain(t)) return false;
    char* stop = nullptr;
    errno = 0;
    out = std::strtof(t.c_str(), &stop);
    return errno == 0 && stop == t.c_str() + t.size();
}
}  // namespace

int CourseXmlParser::ParseInt(XmlReader& r, const std::string& text, const char* what) {
    const std::string t = Trimmed(text);
    if (int plain = 0; ParsePlain(t, plain)) return plain;
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    long long v = 0;
    in >> v;
    if (t.empty() || in.fail() || !in.eof() || v < INT32_MIN || v > INT32_MAX)
        Fail(r, std::string(what) + ": expected a whole number, found '" + text + "'");
    return static_cast<int>(v);
}

float CourseXmlParser::ParseFloat(XmlReader& r, const std::string& text, const char* what) {
    const std::string t = Trimmed(text);
    if (float plain = 0; ParsePlain(t, plain)) return plain;
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    float v = 0;
    in >> v;
    if (t.empty() || in.fail() || !in.eof()) Fail(r, std::string(what) + ": expected a number, found '" + text + "'");
    return v;
}

// An attribute that is present but empty fails too, in ParseFloat, so the result always comes from
// real text.
float CourseXmlParser::RequiredFloat(XmlReader& r, const char* attribute) {
    const auto v = r.Attribute(attribute);
    if (!v) Fail(r, "<" + r.Name() + "> needs the attribute " + attribute);
    return ParseFloat(r, *v, attribute);
}

std::vector<std::shared_ptr<const CourseData>> CourseXmlParser::ParseCourseXml(const std::string& courseXml,
                                                                                const std::string& documentName) {
    std::vector<std::shared_ptr<const CourseData>> list;
    try {
        XmlReader r(courseXml, documentName);
        std::shared_ptr<CourseData> course;
        while (r.Read()) {
            if (!course) {
                // A self-closed course is skipped, because no closing tag would follow to store it
                // and the elements after it would be read into it.
                if (IsStart(r, "course") && !r.IsEmptyElement()) course = std::make_shared<CourseData>();
                continue;
            }
            if (r.Kind() == Kind::EndElement && r.Name() == "course") {
                // From here on the course is shared as const. The pointer is null again
                // afterwards, which sends the loop back to waiting for the next course.
                list.push_back(std::move(course));
                course.reset();
            } else if (r.Kind() == Kind::Element) {
                ReadCourseElement(r, *course);
            }
        }
    } catch (const XmlError& e) {
        // Reader errors are rethrown as CatalogueError, so malformed XML and bad values reach the
        // caller as the same type.
        throw CatalogueError(e.what());
    }
    return list;
}

void CourseXmlParser::ParseChallenges(XmlReader& r, std::vector<CourseChallenge>& challenges) {
    // Without this return the loop would search for an end tag that never comes and swallow the
    // courses that follow.
    if (r.IsEmptyElement()) return;
    while (r.Read() && !IsEnd(r, "challenges")) {
        if (!IsStart(r, "challenge")) continue;
        // A challenge without an id is kept under the empty string.
        CourseChallenge c(r.Attribute("id").value_or(""));
        const auto time = r.Attribute("time"), turns = r.Attribute("turns"), flags = r.Attribute("flags");
        // Each filled attribute adds one condition, in the order time, turns, flags. With
        // time="30" and flags="5" the challenge gets two conditions and none for turns; with none
        // of the three it is still added, without conditions.
        if (HasValue(time)) c.AddCondition(std::make_shared<CourseTimeCondition>(ParseFloat(r, *time, "challenge time")));
        if (HasValue(turns)) c.AddCondition(std::make_shared<CourseTurnsCondition>(ParseInt(r, *turns, "challenge turns")));
        if (HasValue(flags)) c.AddCondition(std::make_shared<CourseFlagCondition>(ParseInt(r, *flags, "challenge flags")));
        challenges.push_back(std::move(c));
    }
}

void CourseXmlParser::ParseFlyoverPoints(XmlReader& r, std::vector<Vec3>& flyoverPoints) {
    if (r.IsEmptyElement()) return;
    // Points keep document order. The XML supplies only x and y and the depth is fixed, so x="3"
    // y="4" becomes (3, 4, -10).
    while (r.Read() && !IsEnd(r, "flyoverPoints"))
        if (IsStart(r, "point")) flyoverPoints.push_back({RequiredFloat(r, "x"), RequiredFloat(r, "y"), -10.0f});
}

// Points are appended to whatever the vector already holds, and each needs all four attributes.
void CourseXmlParser::ParseCameraAdjustmentPoints(XmlReader& r, std::vector<CameraAdjustmentPoint>& points) {
    if (r.IsEmptyElement()) return;
    while (r.Read() && !IsEnd(r, "cameraAdjustmentPoints"))
        if (IsStart(r, "point"))
            points.emplace_back(RequiredFloat(r, "x"), RequiredFloat(r, "y"), RequiredFloat(r, "adjX"), RequiredFloat(r, "adjY"));
}

}  // namespace arc
