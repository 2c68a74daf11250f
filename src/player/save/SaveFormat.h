#pragma once
// Settings of the save file's format that are texts rather than layout.
#include <string>
#include <string_view>

namespace arc {

// The library name recorded for the game's own record classes unless a caller chooses another.
// Readers accept any library name, so changing it only matters to other programs that must
// bind the records by name.
inline constexpr std::string_view DEFAULT_RECORD_LIBRARY = "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct SaveFormat {
    std::string recordLibrary{DEFAULT_RECORD_LIBRARY};
};

}  // namespace arc
