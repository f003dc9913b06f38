// tmxinfo FILE: prints a TMX map as the engine reads it (see TmxReport.h). Warnings about leniently
// read parts go to stderr. Exit status: 0 when the map was read, 1 when it was refused (the reason on
// stderr), 2 for a wrong command line.
#include <iostream>

#include "engine/tilemap/TmxReader.h"
#include "tools/tmxinfo/TmxReport.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tmxinfo FILE.tmx\n";
        return 2;
    }
    engine::TmxReadResult result = engine::loadTmxFile(argv[1]);
    for (const std::string& warning : result.warnings) std::cerr << "tmxinfo: warning: " << warning << '\n';
    if (!result.map) {
        std::cerr << "tmxinfo: " << result.error << '\n';
        return 1;
    }
    tmxinfo::writeTmxReport(*result.map, std::cout);
    return 0;
}
