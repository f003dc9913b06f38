// A tap recording played by the game (GameReplay.h).
#include "GameReplay.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/services/FileUtils.h"

namespace desktop {

namespace {

void refuse(const std::string& message) {
    std::fprintf(stderr, "tilepop: %s\n", message.c_str());
}

}  // namespace

GameReplay::GameReplay(std::string path, play::RecordedGame game)
    : path_(std::move(path)), replay_(std::move(game)) {}

GameReplay::~GameReplay() {
    // An empty path means prepare() made no folder, so there is nothing to delete. The engine is
    // pointed elsewhere before the folder goes, and the error code keeps a failed removal from
    // throwing out of a destructor.
    if (record_.empty()) return;
    engine::FileUtils::getInstance().setWritablePath("");
    std::error_code ignored;
    std::filesystem::remove_all(record_, ignored);
}

std::unique_ptr<GameReplay> GameReplay::load(const std::string& path) {
    std::vector<play::RecordedGame> games;
    std::string error;
    if (!play::readRecording(path, games, error)) {
        refuse(error);
        return nullptr;
    }
    // Refuses an empty recording as well as one of several games, so front() below has an element.
    if (games.size() != 1) {
        refuse(path + ": the recording holds " + std::to_string(games.size()) +
               " games; the game replays a recording of one (leveltool play --games 1)");
        return nullptr;
    }
    const std::string& file = games.front().spec.source.file;
    std::error_code missing;
    // An empty name is let through without a look at the disk.
    if (!file.empty() && !std::filesystem::is_regular_file(file, missing)) {
        refuse(path + ": the recording's level file " + file + " is missing");
        return nullptr;
    }
    // The constructor is private, which make_unique could not reach.
    return std::unique_ptr<GameReplay>(new GameReplay(path, std::move(games.front())));
}

bool GameReplay::prepare(engine::SdlAppConfig& config) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tilepop-replay-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the six X characters in pattern, so
    // the string must be modifiable.
    if (!mkdtemp(pattern.data())) {
        refuse(path_ + ": no temporary folder for the replay's player record");
        return false;
    }
    // Set only once the folder exists: the destructor deletes whatever this names.
    record_ = pattern;
    engine::FileUtils::getInstance().setWritablePath(record_.string());
    // The hook holds this object's address, so the object has to outlive any run that uses config.
    config.beforeFrame = [this](unsigned framesRun) { return replay_.beforeFrame(framesRun); };
    config.frameTime = engine::HeadlessApplication::DEFAULT_FRAME_TIME;
    config.pointerInput = false;
    return true;
}

int GameReplay::finish(unsigned framesRun, int statusOfTheRun) const {
    // Comes before the run's own status, so a replay that left the recording gives 2 even when the
    // run also ended badly.
    if (replay_.failed()) {
        refuse(path_ + ": the game does not follow the recording: " + replay_.problem());
        return kRefusedStatus;
    }
    if (statusOfTheRun != 0) return statusOfTheRun;
    const play::GameSpec& spec = replay_.game().spec;
    const play::LevelResult result = replay_.result();
    std::printf(
        "tilepop: replay of %s, seed %u: %s, score %d, moves %d, turns %d, shuffles %d, frames %u\n%s",
        spec.source.describe().c_str(), spec.seed, result.outcome.c_str(), result.score, result.moves,
        replay_.turns(), result.shuffles, framesRun, result.finalBoard.text().c_str());
    return 0;
}

}  // namespace desktop
