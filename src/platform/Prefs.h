#pragma once
// Stored preferences: small integer and text values by key, kept in the config folder
// ("preferences" file). Changes live in memory until Save() writes them (atomically).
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
};

}  // namespace arc
