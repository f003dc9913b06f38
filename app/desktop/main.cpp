// The desktop game's entry point: command-line flags, then the engine's application loop.
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void printHelp() {
    std::puts(
        "usage: tilepop [options]\n"
        "  --help        show this text\n"
        "  --version     show the version\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            printHelp();
            return 0;
        }
        if (arg == "--version") {
            std::printf("tilepop %s\n", TILEPOP_VERSION);
            return 0;
        }
        std::fprintf(stderr, "tilepop: unknown option %s (see --help)\n", argv[i]);
        return 2;
    }
    std::puts("tilepop: the game is not built yet; nothing to run.");
    return 0;
}
