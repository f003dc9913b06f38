// Reads a map or tile-set file whole for the TMX reader. Only regular files are read (a device or a
// pipe named by a hostile map cannot block or flood us) and only up to maxSize bytes.
//
// Depends on the C++ standard library only; the path is used as given (relative to the current
// directory).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Fills contents and returns true, or returns false with the reason in error.
bool readTileMapFile(const std::string& path, std::size_t maxSize, std::string& contents, std::string& error);

}  // namespace engine
