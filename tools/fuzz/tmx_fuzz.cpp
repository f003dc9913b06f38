// libFuzzer target for the TMX reader. The input is a map; when it holds a line "--tsx--", what follows
// that line is the text of every .tsx file the map names (without it, every .tsx is missing). Whatever
// the input, the reader must refuse it with a message or give a map that keeps its promises: layers of
// width × height GIDs within the size limits, every GID in a tile set, flags apart from the GIDs. The
// object groups are also turned into value maps and described, as the nodes and tools do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TmxReader.h"
#include "engine/tilemap/TmxValueText.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

void checkMap(const engine::TmxMap& map) {
    check(map.width >= 0 && map.width <= engine::kTmxMaxMapSide);
    check(map.height >= 0 && map.height <= engine::kTmxMaxMapSide);
    std::size_t tiles = 0;
    for (const engine::TmxLayer& layer : map.layers) {
        const std::size_t count =
            static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        check(layer.gids.size() == count && layer.flags.size() == count);
        tiles += count;
        for (std::size_t i = 0; i < count; ++i) {
            check(layer.flags[i] <= 0xF);
            check(layer.gids[i] == 0 || map.tileSetForGid(layer.gids[i]) != nullptr);
        }
    }
    check(tiles <= engine::kTmxMaxTiles);
    for (const engine::TmxObjectGroup& data : map.objectGroups) {
        engine::TMXObjectGroup group(data);
        check(group.getObjects().size() == data.objects.size());
        for (const engine::Value& object : group.getObjects()) (void)engine::describeValue(object);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSeparator = "\n--tsx--\n";
    const std::size_t split = input.find(kSeparator);
    const std::string_view map = input.substr(0, split);
    const bool haveTsx = split != std::string_view::npos;
    const std::string_view tsx = haveTsx ? input.substr(split + kSeparator.size()) : std::string_view();

    engine::TmxFileReader readTsx = [&](const std::string&, std::size_t maxSize, std::string& contents,
                                        std::string& error) {
        if (!haveTsx || tsx.size() > maxSize) {
            error = "no such file";
            return false;
        }
        contents.assign(tsx);
        return true;
    };
    engine::TmxReadResult result = engine::parseTmx(map, "fuzz/map.tmx", readTsx);
    if (result.map) {
        check(result.error.empty());
        checkMap(*result.map);
    } else {
        check(!result.error.empty());
    }
    return 0;
}
