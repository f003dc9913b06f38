#include "engine/tilemap/TmxFile.h"

#include <filesystem>
#include <system_error>

#include "engine/services/FileUtils.h"

namespace engine {

std::string findTileMapFile(const std::string& name) {
    std::string found = FileUtils::getInstance().fullPathForFilename(name);
    if (found.empty()) return found;
    // Absolute, so that names relative to the map's folder do not go through the search paths again.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(found, ec);
    return ec ? found : absolute.lexically_normal().string();
}

bool readTileMapFile(const std::string& name, std::size_t maxSize, std::string& contents, std::string& error) {
    const std::string path = findTileMapFile(name);
    if (path.empty()) {
        error = "no such file";
        return false;
    }
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size <= maxSize) contents = FileUtils::getInstance().getStringFromFile(path);
    // Checked again after reading: the file may have grown meanwhile.
    if (ec || size > maxSize || contents.size() > maxSize) {
        error = "the file is larger than " + std::to_string(maxSize) + " bytes";
        return false;
    }
    return true;
}

}  // namespace engine
