// arc_xml_pack RESOURCE_FOLDER OUTPUT: the prepared form of every XML document under the folder
// (scenes, templates, catalogues, phrase files; see XmlReader::WritePack), written to OUTPUT.
// The build runs it into data/xml.pack; the game reads those documents from there without
// parsing them, and parses any document that changed since.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/XmlReader.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: arc_xml_pack RESOURCE_FOLDER OUTPUT\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(argv[1], error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".xml") files.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "arc_xml_pack: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> documents;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        documents.push_back(text.str());
    }
    const std::string pack = arc::XmlReader::WritePack(documents);
    // Written beside and moved into place, so that a game never reads half a file.
    const std::string temporary = std::string(argv[2]) + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
        if (!out) {
            std::fprintf(stderr, "arc_xml_pack: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    fs::rename(temporary, argv[2], error);
    if (error) {
        std::fprintf(stderr, "arc_xml_pack: %s: %s\n", argv[2], error.message().c_str());
        return 1;
    }
    return 0;
}
