// File access for the engine: finding resources, reading them whole, and the writable directory.
//
// Names are looked up in the search paths in order, then in the resource root; relative search paths
// are taken relative to the root, so changing the root moves them too. Absolute names are used as they
// are. A file-name converter, when installed, rewrites relative names before lookup (the framework uses
// it to turn UTF-8 names into the code page the resource files carry); absolute paths and the writing
// functions never go through it. Writes are atomic: a temporary file beside the target is written,
// synced and renamed over it, so readers see the old or the new contents, never a mix.
// Reading refuses files bigger than kMaxReadSize. Failures return empty results and log a line; a file
// that is missing or cannot be opened is logged once per name (logOnce), however often it is asked for.
//
// Depends on: std::filesystem, POSIX (open/fsync/rename, /proc/self/exe), engine/services/Log.h.
// Thread rule: configuration (setters) is main-thread only; lookups and reads may run on other threads
// while the configuration does not change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    using FileNameConverter = std::function<std::string(const std::string&)>;
    static constexpr std::uintmax_t kMaxReadSize = 256u << 20;  // 256 MiB

    static FileUtils& getInstance();

    // Resource root. Default: $TILEPOP_RESOURCES if set, else "resources" beside the executable if that
    // folder exists, else the current directory. An empty path restores the default.
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Search paths, kept as given (relative ones resolve against the root at lookup time).
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Rewrites relative names before lookup; an empty function means names are used as they are.
    void setFileNameConverter(FileNameConverter converter);

    // Full path of the first regular file found for name, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Like isFileExist for directories: absolute as is, relative through the search paths and root.
    bool isDirectoryExist(const std::string& path) const;

    // Whole contents of a file found by name; empty (and a logged line) when missing, unreadable or too big.
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Full paths of the entries of a directory (looked up like isDirectoryExist), sorted, directories
    // ending in '/'. Empty when the directory is missing.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // Writing takes paths as the operating system does (relative = to the current directory).
    // The parent directory must exist. Returns false and logs on failure; the old file then stays.
    bool writeStringToFile(std::string_view data, const std::string& path) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;
    bool removeFile(const std::string& path) const;       // regular files only; false when nothing removed
    bool createDirectory(const std::string& path) const;  // with missing parents; true if it exists after

    // The directory for saved data, ending in '/', created when missing. Default: $TILEPOP_DATA_DIR if
    // set, else $XDG_DATA_HOME/tilepop/, else ~/.local/share/tilepop/. An empty path restores the default.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils();
    enum class EntryKind { File, Directory };
    std::string resolve(const std::string& name, EntryKind kind) const;
    template <typename Bytes>
    Bytes readWhole(const std::string& name) const;
    bool writeBytes(const void* data, std::size_t size, const std::string& path) const;

    std::string resourceRoot_;              // set in the constructor, then by setResourceRoot
    std::vector<std::string> searchPaths_;  // empty by default: only the root is searched
    FileNameConverter fileNameConverter_;   // empty by default; the framework installs one
    std::string writablePath_;              // empty = the default from the environment
};

}  // namespace engine
