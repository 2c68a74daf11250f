#pragma once
// The platform's debug log: plain text lines at three levels, on standard error and, once the
// game has opened one, in a log file too. Standard output is left to what a command prints.
// Tests install a sink to read them.
#include <functional>
#include <string>
#include <string_view>

namespace arc {

enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);
    static void LogError(std::string_view line);

    // Replaces where lines go (standard error by default); an empty sink restores the default.
    static void SetSink(Sink sink);
    // Lines below this level are dropped by the default sink (Info by default).
    static void SetQuietBelow(LogLevel level);
    // The default sink also writes every line it keeps to this file, started anew (the game's
    // run opens "arcrally.log" in its data folder); false when it cannot be opened. An empty
    // path closes it.
    static bool SetLogFile(const std::string& path);

private:
    static void Write(LogLevel level, std::string_view line);
};

}  // namespace arc
