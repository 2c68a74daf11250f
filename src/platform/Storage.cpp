#include "platform/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace arc {

namespace {
std::string HomeFolder(const char* xdgVariable, const char* fallback) {
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return std::string(xdg) + "/arcrally";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/" + fallback + "/arcrally";
    return "arcrally-data";
}
std::string& DataPath() {
    static std::string path = HomeFolder("XDG_DATA_HOME", ".local/share");
    return path;
}
std::string& ConfigFolder() {
    static std::string path = HomeFolder("XDG_CONFIG_HOME", ".config");
    return path;
}
void (*afterWrite)() = nullptr;
Storage::FileOperationHook& OperationHook() {
    static Storage::FileOperationHook hook;
    return hook;
}
std::string& Confinement() {
    static std::string folder;
    return folder;
}
void Done(const char* operation, const std::string& path) {
    if (OperationHook()) OperationHook()(operation, path);
}

// The absolute, normalized form of a path whose last parts may not exist yet.
std::filesystem::path Resolved(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    return p.lexically_normal();
}

bool Refused(const std::string& path, std::string* error = nullptr) {
    if (Storage::MayWrite(path)) return false;
    errno = EACCES;
    if (error) *error = "refused to write " + path + ": outside the scratch folder " + Confinement();
    Debug::LogError("refused to write " + path + ": outside the scratch folder " + Confinement());
    return true;
}

// Gives "a/b" for "a/b/c", "." for "c" and "/" for "/c", so the result is never empty for these
// forms and can be opened as a folder.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool WriteFully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take fewer bytes than asked: if 6 of 10 go out, the next round sends the 4
        // from offset 6.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads errno, so it must be called before another system call can change it.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

const std::string& Storage::PersistentDataPath() { return DataPath(); }
void Storage::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }
const std::string& Storage::ConfigPath() { return ConfigFolder(); }
void Storage::SetConfigPath(std::string path) { ConfigFolder() = std::move(path); }
void Storage::SetAfterWriteHook(void (*hook)()) { afterWrite = hook; }
void Storage::SetFileOperationHook(FileOperationHook hook) { OperationHook() = std::move(hook); }
void Storage::ConfineWritesTo(std::string folder) { Confinement() = folder.empty() ? "" : Resolved(folder).string(); }

const std::string& Storage::WriteConfinement() { return Confinement(); }

namespace {
// Whether a write must reach the disk before it counts (fsync): not for a scratch folder, which
// goes away with the process; a replay run would otherwise wait on the disk for every race.
bool& Durable() {
    static bool durable = true;
    return durable;
}
}  // namespace

std::string Storage::UseScratchFolder(const std::string& name) {
    // In memory where the system has a memory file system: a run of many replays makes and
    // removes a folder and writes a record for every race, and the disk need never see them.
    const bool memory = ::access("/dev/shm", W_OK | X_OK) == 0;
    std::string pattern = std::string(memory ? "/dev/shm/" : "/tmp/") + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return "";
    static std::string removedAtExit;
    if (removedAtExit.empty())
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removedAtExit, ignored);
        });
    removedAtExit = pattern;
    SetPersistentDataPath(pattern + "/data");
    SetConfigPath(pattern + "/config");
    ConfineWritesTo(pattern);
    Durable() = false;
    MakeFolders(pattern + "/data");
    MakeFolders(pattern + "/config");
    return pattern;
}

bool Storage::MayWrite(const std::string& path) {
    const std::string& folder = Confinement();
    if (folder.empty()) return true;
    const std::string resolved = Resolved(path).string();
    return resolved == folder || resolved.starts_with(folder + "/");
}

bool Storage::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> Storage::ReadAll(const std::string& path, size_t maxBytes, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    while (in && bytes.size() <= maxBytes) {
        in.read(buffer, sizeof(buffer));
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

bool Storage::WriteAtomically(const std::string& path, const std::string& bytes, std::string* error) {
    if (Refused(path, error)) return false;
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) return Fail(error, "cannot make " + folder);
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot write " + temp);
    Done("create", temp);
    const bool written = WriteFully(fd, bytes) && (!Durable() || ::fsync(fd) == 0);
    if (written) Done("write", temp);
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return Fail(error, "cannot write " + temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        errno = e;
        return Fail(error, "cannot replace " + path);
    }
    Done("rename", path);
    // The rename itself must reach the disk too, or a power cut could bring the old name back.
    const int dir = Durable() ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (afterWrite) afterWrite();
    return true;
}

bool Storage::Delete(const std::string& path) {
    if (Refused(path)) return false;
    const bool removed = ::unlink(path.c_str()) == 0;
    const bool ok = removed || errno == ENOENT;
    if (removed) Done("delete", path);
    if (ok && afterWrite) afterWrite();
    return ok;
}

bool Storage::Rename(const std::string& from, const std::string& to) {
    if (Refused(from) || Refused(to)) return false;
    const bool ok = ::rename(from.c_str(), to.c_str()) == 0;
    if (ok) Done("rename", to);
    if (ok && afterWrite) afterWrite();
    return ok;
}

bool Storage::MakeFolders(const std::string& path) {
    if (path.empty() || Exists(path)) return true;
    if (Refused(path)) return false;
    const std::string parent = FolderOf(path);
    if (parent != path && !MakeFolders(parent)) return false;
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace arc
