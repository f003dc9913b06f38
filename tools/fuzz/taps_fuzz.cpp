// libFuzzer target for tap recordings (leveltool play --replay, tilepop --replay): the input is a recording
// file. Reading must refuse it with the file, line and reason, keeping nothing, or give games that write out
// and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/replay/TapRecording.h"
#include "tools/fuzz/FuzzSupport.h"

namespace {

using fuzz::check;

bool sameGames(const std::vector<play::RecordedGame>& a, const std::vector<play::RecordedGame>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const play::GameSpec &x = a[i].spec, &y = b[i].spec;
        if (x.source.level != y.source.level || x.source.file != y.source.file || x.seed != y.seed ||
            x.strategy != y.strategy || x.turnCap != y.turnCap || a[i].taps != b[i].taps)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::TempFolder& folder = fuzz::TempFolder::get();
    const std::string path =
        folder.write("taps.txt", std::string_view(reinterpret_cast<const char*>(data), size));

    std::vector<play::RecordedGame> games(1);  // a bad file must leave this alone
    std::string error;
    if (!play::readRecording(path, games, error)) {
        check(games.size() == 1 && error.starts_with(path + ":"));
        return 0;
    }
    check(error.empty());
    const std::string copy = folder / "again.txt";
    check(play::writeRecording(copy, games, error));
    std::vector<play::RecordedGame> again;
    check(play::readRecording(copy, again, error) && sameGames(games, again));
    return 0;
}
