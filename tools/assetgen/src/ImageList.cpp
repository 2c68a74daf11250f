/*
 * Parses the image list into entries, then writes a text manifest or an SVG sheet from them, one
 * entry at a time in list order. Both writers look up each PNG's size through ReadPngSize, so the
 * pictures must exist before either is called. A bad picture throws midway, when the output stream
 * already holds the part written so far.
 */
#include "ImageList.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace arc::assetgen {
namespace {

constexpr int SHEET_COLUMNS = 10;
constexpr int CELL_WIDTH = 200;
constexpr int CELL_HEIGHT = 230;
constexpr int PICTURE_SIZE = 180;

// Most significant byte first: 0, 0, 1, 44 gives 300. The unsigned cast stops bytes from 128 up
// being sign-extended and spoiling the higher bits. The caller must make sure that four bytes
// exist from `at`.
int BigEndian32(const std::string& data, std::size_t at) {
    int value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

void WriteCell(const ImageEntry& entry, const std::string& directory, const std::string& prefix, int index,
               std::ostream& out) {
    int width = 0, height = 0;
    ReadPngSize(directory + "/" + entry.name + ".png", width, height);
    // Cells fill row by row: index 23 is column 3 of row 2, so x is 600 and y is 460.
    const int x = (index % SHEET_COLUMNS) * CELL_WIDTH, y = (index / SHEET_COLUMNS) * CELL_HEIGHT;
    const int pad = (CELL_WIDTH - PICTURE_SIZE) / 2;
    out << "<rect x='" << x + pad << "' y='" << y + pad << "' width='" << PICTURE_SIZE << "' height='"
        << PICTURE_SIZE << "' fill='url(#checks)'/>\n";
    // Small images are shown at their own size, large ones shrunk to fit.
    const double scale = std::min(1.0, static_cast<double>(PICTURE_SIZE) / std::max(width, height));
    // The scaled picture is centred in its square: 360 x 90 is halved to 180 x 45 and moved down
    // by 67.5 px. The caption further down still prints the unscaled size.
    const double w = width * scale, h = height * scale;
    out << "<image x='" << x + pad + (PICTURE_SIZE - w) / 2 << "' y='" << y + pad + (PICTURE_SIZE - h) / 2
        << "' width='" << w << "' height='" << h << "' href='" << prefix << entry.name << ".png'/>\n";
    out << "<text x='" << x + CELL_WIDTH / 2 << "' y='" << y + CELL_HEIGHT - 22 << "'>" << entry.name << "</text>\n";
    out << "<text class='size' x='" << x + CELL_WIDTH / 2 << "' y='" << y + CELL_HEIGHT - 7 << "'>" << width << " x "
        << height << (entry.sliced ? " (9-slice)" : "") << "</text>\n";
}

}  // namespace

std::vector<ImageEntry> ReadImageList(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ":0: expected a readable image list");
    std::vector<ImageEntry> entries;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find returns npos and substr keeps the whole line. Blank and comment-only
        // lines then yield no name and are skipped, but they still count, so the line number in an
        // error matches the file.
        std::istringstream words(line.substr(0, line.find('#')));
        ImageEntry entry;
        if (!(words >> entry.name)) continue;
        std::string keyword, extra;
        if (words >> keyword) {
            entry.sliced = keyword == "slice";
            // Four integers must follow the keyword and nothing after them; the attempt to read
            // `extra` has to fail for the line to be accepted.
            if (!entry.sliced || !(words >> entry.slice[0] >> entry.slice[1] >> entry.slice[2] >> entry.slice[3]) ||
                (words >> extra))
                throw std::runtime_error(path + ":" + std::to_string(number) +
                                         ": expected \"NAME\" or \"NAME slice LEFT TOP RIGHT BOTTOM\"");
        }
        entries.push_back(entry);
    }
    return entries;
}

void ReadPngSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then width at 16 and height at 20.
    std::string header(24, '\0');
    in.read(header.data(), 24);
    // A missing file and one shorter than 24 bytes both leave the stream failed, so they end in
    // the same error as a wrong signature.
    if (!in || header.compare(1, 3, "PNG") != 0 || header.compare(12, 4, "IHDR") != 0)
        throw std::runtime_error(path + ": expected a PNG file");
    width = BigEndian32(header, 16);
    height = BigEndian32(header, 20);
}

void WriteManifest(const std::vector<ImageEntry>& entries, const std::string& imageDirectory, std::ostream& out) {
    out << "# Arc Rally images: name width height [slice left top right bottom]\n";
    for (const ImageEntry& entry : entries) {
        int width = 0, height = 0;
        ReadPngSize(imageDirectory + "/" + entry.name + ".png", width, height);
        out << entry.name << ' ' << width << ' ' << height;
        if (entry.sliced)
            out << " slice " << entry.slice[0] << ' ' << entry.slice[1] << ' ' << entry.slice[2] << ' ' << entry.slice[3];
        out << '\n';
    }
}

void WriteContactSheet(const std::vector<ImageEntry>& entries, const std::string& imageDirectory,
                       const std::string& hrefPrefix, std::ostream& out) {
    // Rounds up so that a part-filled last row gets its full height: 23 entries give 3 rows, none
    // give 0.
    const int rows = (static_cast<int>(entries.size()) + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='" << SHEET_COLUMNS * CELL_WIDTH << "' height='"
        << rows * CELL_HEIGHT << "'>\n"
        << "<defs><pattern id='checks' width='20' height='20' patternUnits='userSpaceOnUse'>"
           "<rect width='20' height='20' fill='#c8c8c8'/><rect width='10' height='10' fill='#eee'/>"
           "<rect x='10' y='10' width='10' height='10' fill='#eee'/></pattern></defs>\n"
        << "<style>text{font-family:'DejaVu Sans';font-size:13px;text-anchor:middle;fill:#222}"
           ".size{font-size:11px;fill:#666}</style>\n"
        << "<rect width='100%' height='100%' fill='#fff'/>\n";
    // SVG paints in document order, so the cells have to follow the white background.
    for (std::size_t i = 0; i < entries.size(); ++i)
        WriteCell(entries[i], imageDirectory, hrefPrefix, static_cast<int>(i), out);
    out << "</svg>\n";
}

}  // namespace arc::assetgen
