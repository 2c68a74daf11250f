#pragma once
// Stored preferences: small integer and text values by key, kept in the config folder
// ("preferences" file). Changes live in memory until Save() writes them (atomically).
#include <cstddef>
#include <string>

namespace arc {

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes every value to storage; false when the file could not be written.
    static bool Save();
    // Forgets what is in memory and reads the file again (start-up, tests).
    static void Reload();
    static std::string FilePath();
    // A preferences file longer than this is not read (the values then start from none).
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;
    // The text the file holds, and the values read from such text (replacing those in memory);
    // a damaged line loses its one value, never the others.
    static std::string ToText();
    static void FromText(const std::string& text);
};

}  // namespace arc
