// What the fuzz targets share: a failed promise aborts (libFuzzer keeps the input), and readers that take
// a path or a resource name get files in one temporary folder per process, removed with everything in
// it at exit.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/services/FileUtils.h"

namespace fuzz {

inline void check(bool condition) {
    if (!condition) std::abort();
}

// The process's own folder under the system temp folder ($TMPDIR or /tmp), made on first use.
class TempFolder {
public:
    static TempFolder& get() {
        static TempFolder folder;
        return folder;
    }
    // The same, made the engine's resource root on first use, for readers that find files by name.
    static TempFolder& asResourceRoot() {
        static TempFolder& folder =
            (engine::FileUtils::getInstance().setResourceRoot(get().path().string()), get());
        return folder;
    }

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    // Writes bytes to name in the folder, replacing what was there; the full path.
    std::string write(std::string_view name, std::string_view bytes) const {
        const std::string file = *this / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

private:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tilepop-fuzz-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path path_;
};

}  // namespace fuzz
