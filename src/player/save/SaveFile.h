#pragma once
// Save files on disk, for the command line: print one as JSON, check that one reads, write a
// default one. Each returns an empty text on success and the reason otherwise.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "player/save/JsonTree.h"

namespace arc {

// The JSON document of a save file's bytes, in the shape of the save-file sidecars: file,
// fileSize, error (only when a value failed), savefileVersion, valuesRead, libraries,
// recordTypeCounts, streams, values, trailingBytes, trailingValues and sharedObjects.
Json SaveFileJson(const std::string& fileName, std::span<const uint8_t> bytes);

// Prints SaveFileJson of the file. A file that reads only in part is still printed (with its
// "error" member), and the reason is returned.
std::string SaveFilePrint(const std::string& path, std::ostream& out);
// Reads the file as the game would at start-up.
std::string SaveFileCheck(const std::string& path);
// Writes a new default record (30 values, version 4), replacing any file at `path`.
std::string SaveFileWriteDefault(const std::string& path);

}  // namespace arc
