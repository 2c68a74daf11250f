#pragma once
// Reads the championship catalogue ("championship" resource) forward only, by element and
// attribute name. Every <championship> element found in the document is one championship, in
// document order; inside it, child elements come in any order and unknown ones are skipped.
//
// A bad number or a missing numeric attribute (the car's speed aside) fails the whole load with
// CatalogueError("championship.xml:LINE: what was expected"); no partial catalogue is kept. A
// missing element leaves the record's default.
#include <memory>
#include <string>
#include <vector>

#include "championship/ChampionshipData.h"

namespace arc {

class XmlReader;

class ChampionshipDataParser {
public:
    static std::vector<std::shared_ptr<const ChampionshipData>> ParseChampionshipXml(
        const std::string& championshipXml, const std::string& documentName = "championship.xml");
    // Each takes the reader on its list's start tag, appends in document order and leaves the
    // reader on the list's end tag.
    static void ParseDriverData(XmlReader& reader, std::vector<DriverData>& drivers);
    static void ParseCourseData(XmlReader& reader, std::vector<ChampionshipCourseData>& courses);
};

}  // namespace arc
