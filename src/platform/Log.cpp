#include "platform/Log.h"

#include <cstdio>

namespace arc {

namespace {
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
struct LogFile {
    std::FILE* file = nullptr;
    ~LogFile() {
        if (file) std::fclose(file);
    }
};
LogFile& TheLogFile() {
    static LogFile log;
    return log;
}
LogLevel& QuietBelow() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Debug::Log(std::string_view line) { Write(LogLevel::Info, line); }
void Debug::LogWarning(std::string_view line) { Write(LogLevel::Warning, line); }
void Debug::LogError(std::string_view line) { Write(LogLevel::Error, line); }

void Debug::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Debug::SetQuietBelow(LogLevel level) { QuietBelow() = level; }

bool Debug::SetLogFile(const std::string& path) {
    LogFile& log = TheLogFile();
    if (log.file) std::fclose(log.file);
    log.file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    return path.empty() || log.file != nullptr;
}

void Debug::Write(LogLevel level, std::string_view line) {
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    if (level < QuietBelow()) return;
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    if (std::FILE* file = TheLogFile().file) {
        // Flushed at once: the file is read after a crash.
        std::fprintf(file, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
        std::fflush(file);
    }
}

}  // namespace arc
