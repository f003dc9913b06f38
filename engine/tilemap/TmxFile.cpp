#include "engine/tilemap/TmxFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

bool readTileMapFile(const std::string& path, std::size_t maxSize, std::string& contents, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxSize) {
        error = ec ? "cannot read the file" : "the file is larger than " + std::to_string(maxSize) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    contents.assign(static_cast<std::size_t>(size), '\0');
    if (!in.read(contents.data(), static_cast<std::streamsize>(size)) || in.peek() != std::ifstream::traits_type::eof()) {
        error = "cannot read the file (unreadable, or it changed while being read)";
        return false;
    }
    return true;
}

}  // namespace engine
