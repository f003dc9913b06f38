/*
 * Reads whole files into memory, writes them by way of a temporary file, and prints problems to
 * stderr. Failures come back as an empty result or false, so no caller has to catch a filesystem
 * error code.
 */
#include "engine/render/ResourceFiles.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {
// A file of exactly this size is still read.
constexpr std::uintmax_t MAX_READ = 64u << 20;
}

std::string resolveResourcePath(const std::string& name) {
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(name, error)) return {};
    return name;
}

std::vector<std::uint8_t> readResourceFile(const std::string& name) {
    std::string path = resolveResourcePath(name);
    std::error_code error;
    std::uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, error);
    if (path.empty() || error || size > MAX_READ) {
        logRenderProblem("cannot read \"%s\"%s", name.c_str(), size > MAX_READ ? " (too big)" : "");
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A read that comes up short, say because the file shrank after it was measured, fails as a
    // whole; no partial data is returned.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        logRenderProblem("cannot read \"%s\"", name.c_str());
        return {};
    }
    return bytes;
}

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename. A failed open or write leaves the
        // stream in a failed state, so the one check at flush catches both.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            logRenderProblem("cannot write \"%s\"", path.c_str());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        logRenderProblem("cannot write \"%s\": %s", path.c_str(), error.message().c_str());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

void logRenderProblem(const char* fmt, ...) {
    // Longer messages are cut to 1023 characters.
    char message[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    std::fprintf(stderr, "engine: %s\n", message);
}

}  // namespace engine
