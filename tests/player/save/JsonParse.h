#pragma once
// Parses JSON text into the ordered tree the save printer writes, keeping numbers as written, so
// that sidecar files can be compared with printed ones member by member.
#include <stdexcept>
#include <string>

#include "player/save/JsonTree.h"

namespace arc::test {

// Throws std::runtime_error on malformed text.
Json ParseJson(const std::string& text);

}  // namespace arc::test
