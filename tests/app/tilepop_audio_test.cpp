// Runs the built tilepop game headless under SDL's disk audio driver, which writes what the game mixes
// into a file of raw 16-bit samples, through a level start and a cleared group (--autoplay): with the
// record's sound switch on the file holds sound, with it off only silence. Without any audio driver the
// game says so in one line and plays on silent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "Classes/PageData.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "framework/vv.h"

namespace {

// Level 11 has no guide in a fresh game; 400 frames reach past its opening and the first turn.
constexpr const char* kGameArguments =
    "--headless --level 11 --seed 1 --autoplay --frames 400 --width 180 --height 320";
constexpr int kAudible = 1000;  // a sample beyond this is sound, not dither

struct GameRun {
    int status = -1;
    std::string out, err;
    std::vector<std::int16_t> samples;
};

GameRun runGame(const TempDirectory& dir, const std::string& audioDriver) {
    const std::string audio = dir / "audio.raw", out = dir / "out.txt", err = dir / "err.txt";
    const std::string command = "TILEPOP_DATA_DIR='" + dir.path().string() +
                                "' SDL_AUDIODRIVER=" + audioDriver + " SDL_DISKAUDIOFILE='" + audio +
                                "' '" TILEPOP_EXECUTABLE "' " + kGameArguments + " >'" + out + "' 2>'" + err +
                                "'";
    const int raw = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    const std::string bytes = readFile(audio);
    run.samples.resize(bytes.size() / sizeof(std::int16_t));
    if (!run.samples.empty()) {
        std::memcpy(run.samples.data(), bytes.data(), run.samples.size() * sizeof(std::int16_t));
    }
    return run;
}

long audibleSamples(const std::vector<std::int16_t>& samples) {
    return std::count_if(samples.begin(), samples.end(),
                         [](std::int16_t s) { return std::abs(s) > kAudible; });
}

// A player record with the sound switch as given, in the store the game will open in dir.
void storeRecord(const TempDirectory& dir, bool soundOn) {
    engine::FileUtils::getInstance().setWritablePath(dir.path().string());
    PageData record;
    record.reset();
    record.soundOn = soundOn ? 1 : 0;
    const PageData::StoredBlock block = record.toStoredBlock();
    vv_dataSave("data", block.data(), static_cast<int>(block.size()));
    engine::KeyValueStore::destroyInstance();  // flushed and closed before the game opens it
    engine::FileUtils::getInstance().setWritablePath("");
}

TEST(TilepopAudio, SoundOnPlaysTheClearedGroupAndSoundOffIsSilent) {
    struct Case {
        const char* name;
        bool soundOn;
    } cases[] = {{"sound on", true}, {"sound off", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        storeRecord(dir, c.soundOn);
        GameRun run = runGame(dir, "disk");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.out, testing::HasSubstr("ran 400 frames"));
        // The disk driver writes in real time, so how much depends on how fast the 400 frames run: a
        // few of its buffers show that it ran.
        ASSERT_GT(run.samples.size(), 8192u) << "the disk driver wrote less than a few buffers";
        if (c.soundOn) {
            EXPECT_GT(audibleSamples(run.samples), 2000) << "a few hundredths of a second of sound at least";
        } else {
            EXPECT_EQ(audibleSamples(run.samples), 0);
            EXPECT_TRUE(
                std::all_of(run.samples.begin(), run.samples.end(), [](std::int16_t s) { return s == 0; }));
        }
    }
}

TEST(TilepopAudio, NoAudioDeviceIsOneLineAndTheGamePlaysOn) {
    TempDirectory dir;
    GameRun run = runGame(dir, "no-such-driver");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, testing::HasSubstr("ran 400 frames"));
    const std::string all = run.out + run.err;
    int lines = 0;
    for (std::size_t at = all.find("audio:"); at != std::string::npos; at = all.find("audio:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1) << all;
    EXPECT_THAT(all, testing::HasSubstr("sound is off"));
}

}  // namespace
