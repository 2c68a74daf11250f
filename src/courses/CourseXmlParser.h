#pragma once
// Reads the course catalogue ("courses" resource) forward only, by element and attribute name.
//
// A bad number or a missing required attribute fails the whole load with
// CatalogueError("courses.xml:LINE: what was expected"); no partial catalogue is kept.
#include <stdexcept>
#include <string>
#include <vector>

#include "courses/CourseData.h"

namespace arc {

class XmlReader;

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CourseXmlParser {
public:
    // The courses of a catalogue document, in document order.
    static std::vector<std::shared_ptr<const CourseData>> ParseCourseXml(const std::string& courseXml,
                                                                          const std::string& documentName = "courses.xml");
    // Each takes the reader on its container's start tag and leaves it on the end tag.
    static void ParseChallenges(XmlReader& reader, std::vector<CourseChallenge>& challenges);
    static void ParseFlyoverPoints(XmlReader& reader, std::vector<Vec3>& flyoverPoints);
    static void ParseCameraAdjustmentPoints(XmlReader& reader, std::vector<CameraAdjustmentPoint>& points);

    // Number readers shared with the championship catalogue: locale-independent, whole text.
    static float RequiredFloat(XmlReader& reader, const char* attribute);
    static int ParseInt(XmlReader& reader, const std::string& text, const char* what);
    static float ParseFloat(XmlReader& reader, const std::string& text, const char* what);
};

}  // namespace arc
