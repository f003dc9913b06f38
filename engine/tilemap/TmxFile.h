// Reads a map or tile-set file whole for the TMX reader, through FileUtils: a relative name is looked
// up in the search paths and the resource root, an absolute one is used as it is. Only regular files
// are read (a device or a pipe named by a hostile map cannot block or flood us), up to maxSize bytes.
//
// Depends on engine/services/FileUtils.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The absolute path FileUtils finds for name, or "" when there is no such regular file.
std::string findTileMapFile(const std::string& name);
// Fills contents and returns true, or returns false with the reason in error.
bool readTileMapFile(const std::string& name, std::size_t maxSize, std::string& contents, std::string& error);

}  // namespace engine
