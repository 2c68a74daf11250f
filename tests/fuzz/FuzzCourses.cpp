// libFuzzer target for the course catalogue reader: any document is read or refused with an
// error (CatalogueError, XmlError), never a crash, hang or sanitizer report.
#include <cstdint>
#include <string>

#include "courses/CourseXmlParser.h"
#include "platform/XmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& course : arc::CourseXmlParser::ParseCourseXml(text, "fuzz.xml")) (void)course->NumberValue();
    } catch (const arc::CatalogueError&) {
    } catch (const arc::XmlError&) {
    }
    return 0;
}
