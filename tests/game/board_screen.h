// The level screen of a board written from a picture (board_file.h), with sound on: start() writes the
// level file, opens it with a seed, puts it on stage as the scene whose buttons are live, runs the
// opening until input opens and forgets the sounds played so far.
#pragma once

#include "board_file.h"
#include "page_run_fixture.h"

namespace page_run_test {

class BoardScreen : public LevelScreen {
protected:
    PageRun* start(const board_file::Board& board, std::uint32_t seed = 7) {
        VVPlayer::getInstance()->setSoundEnableFunc([] { return true; });
        PageRun* page = open(board_file::write(dir_.path().string(), "board", board), seed);
        EXPECT_NE(page, nullptr);
        stage(1);
        vv_setNewestSceneForMenu(scene_.get());
        EXPECT_TRUE(untilInputOpen(page));
        audio().calls.clear();
        return page;
    }
    void TearDown() override {
        VVPlayer::getInstance()->setSoundEnableFunc(nullptr);
        vv_setNewestSceneForMenu(nullptr);
        LevelScreen::TearDown();
    }
    TempDirectory dir_;
};

}  // namespace page_run_test
