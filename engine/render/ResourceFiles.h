// File access for rendering resources (images, fonts, sprite sheets): the one place where the render
// code finds, reads and writes files, and reports problems.
//
// Paths resolve through the engine's FileUtils when that service is built in; until then relative
// paths are taken as they are (relative to the current directory). Reads are capped at 64 MiB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Full path of a resource, or "" when it does not exist.
std::string resolveResourcePath(const std::string& name);
// The whole file; empty (and a logged line) when missing or unreadable.
std::vector<std::uint8_t> readResourceFile(const std::string& name);
// Writes the bytes to path, replacing the file only when the write completed; false on failure.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A one-line diagnostic for developers.
void logRenderProblem(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
