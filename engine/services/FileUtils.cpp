/*
 * Finds resources by name, reads them whole with a size limit, and writes files so that a reader
 * sees either the old or the new content. Reading and listing go through resolve(), which tries
 * the search paths in order and then the resource root. Writing, removing and creating directories
 * take the path as given, without that lookup. Failures are reported by an empty result or false,
 * mostly with a logged line.
 */
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both come back as an empty string, which callers treat as no
// choice made.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string currentDirectory() {
    std::error_code error;
    fs::path path = fs::current_path(error);
    return error ? "." : path.string();
}

// Picks the first that applies: the environment variable, a resources directory beside the
// executable, then the current directory. The variable's value is taken without checking that the
// directory exists.
std::string defaultResourceRoot() {
    std::string fromEnvironment = environment("TILEPOP_RESOURCES");
    if (!fromEnvironment.empty()) return fromEnvironment;
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        fs::path besideExecutable = executable.parent_path() / "resources";
        if (fs::is_directory(besideExecutable, error)) return besideExecutable.string();
    }
    return currentDirectory();
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    // Without HOME, the user database is asked for the home directory.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return currentDirectory();
}

std::string defaultWritablePath() {
    std::string fromEnvironment = environment("TILEPOP_DATA_DIR");
    if (!fromEnvironment.empty()) return fromEnvironment;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty() || dataHome.front() != '/') dataHome = homeDirectory() + "/.local/share";
    return dataHome + "/tilepop";
}

// fs::status follows symbolic links, so a link counts as what it points to, and a dangling link as
// neither kind.
bool isKind(const fs::path& path, bool wantDirectory) {
    std::error_code error;
    fs::file_status status = fs::status(path, error);
    return !error && (wantDirectory ? fs::is_directory(status) : fs::is_regular_file(status));
}

// write() may accept only part of the data, so the loop moves on by the amount written and
// continues; a call interrupted by a signal is repeated.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a finished rename survive a power cut; failure here loses no data, so it is not reported.
void syncParentDirectory(const fs::path& path) {
    fs::path parent = path.parent_path();
    // A bare file name has an empty parent, which means the current directory.
    int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : resourceRoot_(defaultResourceRoot()) {}

void FileUtils::setResourceRoot(const std::string& path) {
    // An empty path restores the default, which is worked out afresh.
    resourceRoot_ = path.empty() ? defaultResourceRoot() : path;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), path);
}

void FileUtils::setFileNameConverter(FileNameConverter converter) {
    fileNameConverter_ = std::move(converter);
}

// Returns the full path of the first match of the wanted kind, or an empty string. Absolute names
// skip the converter and the search paths. With root /r, search path "hd" and name "a.png",
// /r/hd/a.png is tried before /r/a.png.
std::string FileUtils::resolve(const std::string& name, EntryKind kind) const {
    if (name.empty()) return {};
    const bool wantDirectory = kind == EntryKind::Directory;
    if (name.front() == '/') return isKind(name, wantDirectory) ? name : std::string();

    const fs::path converted = fileNameConverter_ ? fileNameConverter_(name) : name;
    const fs::path root = resourceRoot_;
    for (const std::string& searchPath : searchPaths_) {
        fs::path candidate = root / searchPath / converted;  // an absolute search path replaces the root
        if (isKind(candidate, wantDirectory)) return candidate.string();
    }
    fs::path candidate = root / converted;
    return isKind(candidate, wantDirectory) ? candidate.string() : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return resolve(name, EntryKind::File);
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !resolve(name, EntryKind::File).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    return !resolve(path, EntryKind::Directory).empty();
}

// Reads into either a byte vector or a string. An empty result can mean a failure or an empty
// file, so callers who need the difference must check for the file separately.
template <typename Bytes>
Bytes FileUtils::readWhole(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) {
        logOnce("cannot find file '%s'", name.c_str());  // asked for again and again: one line is enough
        return {};
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        logOnce("cannot open '%s': %s", path.c_str(), std::strerror(errno));
        return {};
    }
    Bytes bytes;
    struct stat info {};
    // The size serves only to reserve memory; the loop reads until the end whatever it says. If
    // fstat() fails, the zeroed size lets reading go ahead without a reservation.
    if (::fstat(fileno(file), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) <= kMaxReadSize) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    // The limit is checked while reading too, since the file may grow after the size was taken.
    char chunk[64 * 1024];
    bool tooBig = static_cast<std::uintmax_t>(info.st_size) > kMaxReadSize;
    while (!tooBig) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        // fread() returns 0 both at the end and on an error, hence the ferror() check below, which
        // must come before fclose().
        if (got == 0) break;
        if (bytes.size() + got > kMaxReadSize) {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooBig) {
        logMessage("refusing to read '%s': bigger than %ju bytes", path.c_str(), kMaxReadSize);
        // Nothing read so far is handed out, so a caller does not mistake a truncated file for a
        // whole one.
        return {};
    }
    if (failed) {
        logMessage("cannot read '%s'", path.c_str());
        return {};
    }
    return bytes;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
    return readWhole<std::vector<unsigned char>>(name);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return readWhole<std::string>(name);
}

// Returns entries with the resolved directory in front, directories marked by a trailing slash.
// The listing is not recursive.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    const std::string directory = resolve(dirPath, EntryKind::Directory);
    if (directory.empty()) {
        logMessage("cannot find directory '%s'", dirPath.c_str());
        return {};
    }
    std::vector<std::string> entries;
    std::error_code error;
    // Stepping with an error code: a directory that vanishes mid-listing ends the list instead of throwing.
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        std::string path = it->path().string();
        std::error_code kindError;
        if (it->is_directory(kindError)) path += '/';
        entries.push_back(std::move(path));
    }
    if (error) logMessage("cannot list '%s': %s", directory.c_str(), error.message().c_str());
    // Directory order is unspecified, so sorting makes the result repeatable. After an error, the
    // entries gathered so far are still returned.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Writes a temporary file beside the target and renames it over the target, so a failure before
// the rename leaves the old file untouched. The target's directory must already exist.
bool FileUtils::writeBytes(const void* data, std::size_t size, const std::string& path) const {
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep simultaneous writers, in this process or another, from sharing a
    // temporary file; being in the same directory keeps the rename within one file system.
    const std::string temporary =
        path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    // O_EXCL makes the open fail if the name already exists rather than overwrite that file.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        logMessage("cannot write '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // incomplete content.
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    // errno is saved at once because close() and later calls may change it.
    int error = ok ? 0 : errno;
    // close() can report a late write error, so it counts as a failure, but it does not replace an
    // earlier error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        logMessage("cannot write '%s': %s", path.c_str(), std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    }
    syncParentDirectory(path);
    return true;
}

bool FileUtils::writeStringToFile(std::string_view data, const std::string& path) const {
    return writeBytes(data.data(), data.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const {
    return writeBytes(data.data(), data.size(), path);
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code error;
    // symlink_status looks at the link itself, so a link to a directory can be removed and a
    // dangling link still counts as existing.
    fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return false;
    if (fs::is_directory(status)) {
        logMessage("not removing '%s': it is a directory", path.c_str());
        return false;
    }
    if (fs::remove(path, error)) return true;
    // remove() gives false without an error if the file vanished after the check; that case is not
    // logged.
    if (error) logMessage("cannot remove '%s': %s", path.c_str(), error.message().c_str());
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code error;
    fs::create_directories(path, error);
    // The outcome decides, not the error code, so a directory that already existed counts as
    // success.
    if (isKind(path, true)) return true;
    logMessage("cannot create directory '%s': %s", path.c_str(),
               error ? error.message().c_str() : "a file is in the way");
    return false;
}

// The path ends in a slash, so callers can append a file name directly. A failure to create the
// directory is logged, but the path is still returned.
std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    if (path.back() != '/') path += '/';
    createDirectory(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path goes back to the default at the next getWritablePath().
    writablePath_ = path;
}

}  // namespace engine
