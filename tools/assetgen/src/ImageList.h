#pragma once
// The list of the game's images (resources/art/images.txt) and what is made from it once the
// PNGs exist: the run-time manifest and the contact sheet.

#include <iosfwd>
#include <string>
#include <vector>

namespace arc::assetgen {

struct ImageEntry {
    std::string name;  // resource name, e.g. "ui/panel"; source art/<name>.svg, output images/<name>.png
    bool sliced = false;
    int slice[4] = {0, 0, 0, 0};  // nine-slice borders in px: left, top, right, bottom
};

// Lines "NAME" or "NAME slice LEFT TOP RIGHT BOTTOM", '#' comments; throws std::runtime_error
// naming file and line on anything else.
std::vector<ImageEntry> ReadImageList(const std::string& path);

// Width and height from a PNG's header; throws std::runtime_error when it is no PNG.
void ReadPngSize(const std::string& path, int& width, int& height);

// One line per image: "name width height" or "name width height slice l t r b".
void WriteManifest(const std::vector<ImageEntry>& entries, const std::string& imageDirectory, std::ostream& out);

// An SVG showing every image on a checkerboard with its name and size; `hrefPrefix` is the path
// from the sheet to the image folder.
void WriteContactSheet(const std::vector<ImageEntry>& entries, const std::string& imageDirectory,
                       const std::string& hrefPrefix, std::ostream& out);

}  // namespace arc::assetgen
