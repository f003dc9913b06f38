// tmxinfo [OPTION]... FILE: prints a TMX map as the engine reads it (see TmxReport.h). Warnings about
// leniently read parts go to stderr. Options: -h/--help, -V/--version. Exit status: 0 when the map was
// read, 1 when it was refused (the reason on stderr), 2 for a wrong command line.
#include <cstdio>
#include <iostream>

#include "engine/tilemap/TmxReader.h"
#include "framework/util/CommandLine.h"
#include "tools/tmxinfo/TmxReport.h"

int main(int argc, char** argv) {
    cmdline::CommandLine line("tmxinfo", {{"help", 'h'}, {"version", 'V'}});
    if (!line.parse(argc, argv)) return line.fail();
    for (const cmdline::ParsedOption& option : line.options()) {
        if (option.name == "help") {
            std::cout << "Usage: tmxinfo [OPTION]... FILE.tmx\n"
                         "Prints a TMX map as the game's engine reads it: its layers, GIDs and properties.\n"
                         "\n"
                         "  -h, --help     display this help and exit\n"
                         "  -V, --version  output version information and exit\n"
                         "\n"
                         "Exit status: 0 when the map was read, 1 when it was refused, 2 for a wrong command "
                         "line.\n";
            return 0;
        }
        std::cout << "tmxinfo " << TOOLS_VERSION << "\nLicence: " << TOOLS_LICENCE << '\n';
        return 0;
    }
    if (line.operands().size() != 1) {
        return line.fail(std::string(line.operands().empty() ? "missing" : "more than one") +
                         " file operand (usage: tmxinfo FILE.tmx)");
    }
    engine::TmxReadResult result = engine::loadTmxFile(line.operands().front());
    for (const std::string& warning : result.warnings) std::cerr << "tmxinfo: warning: " << warning << '\n';
    if (!result.map) {
        std::cerr << "tmxinfo: " << result.error << '\n';
        return 1;
    }
    tmxinfo::writeTmxReport(*result.map, std::cout);
    return 0;
}
