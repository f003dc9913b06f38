// Shared set-up of the level-screen tests: the framework started once per test program (vv_init) on the
// built resource folder (play::FrameworkSession: the SDL image codec for the sheets, null audio), the
// player record kept in a temporary folder, and message boxes collected (GBK). A test opens a level file as
// the level screen, puts it on stage and runs it frame by frame through HeadlessApplication (1/60 s per
// frame). The action clock starts at the first frame: an action of d seconds ends d x 60 frames after it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../engine/temp_directory.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "Classes/StepLimitSquare.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/director/Director.h"
#include "framework/vv.h"
#include "tools/play/FrameworkSession.h"

namespace page_run_test {

inline const std::string kFixtures = PROJECT_TEST_DATA_DIR "/game/levelstart/tiled/";
inline constexpr float kFrame = engine::HeadlessApplication::DEFAULT_FRAME_TIME;

// Message boxes shown so far (GBK texts).
inline std::vector<std::string>& boxes() {
    static std::vector<std::string> shown;
    return shown;
}

// The framework, started once for the whole program and torn down at its end.
class Framework : public testing::Environment {
public:
    void SetUp() override {
        session_ = std::make_unique<play::FrameworkSession>(
            PROJECT_RESOURCES_DIR, store_.path().string(),
            [](const std::wstring& text) { boxes().push_back(vv_wcharToGbk(text)); });
    }
    void TearDown() override { session_.reset(); }

private:
    TempDirectory store_;
    std::unique_ptr<play::FrameworkSession> session_;
};

inline testing::Environment* const kFramework = testing::AddGlobalTestEnvironment(new Framework);

using play::StageScene;

// The cell tag of a row and column.
inline int tagOf(int row, int column) {
    return PageRun::ColandRowChangeTag(row, column);
}

// The code of the piece-layer sprite in a cell, 0 for none.
inline int codeAt(const PageRun* page, int tag) {
    const engine::Node* piece = page->pieceLayer->getChildByTag(tag);
    return piece ? static_cast<int>(piece->getUserData()) : 0;
}

// The null audio engine the tests run with, and how often an effect whose path holds file was played.
inline engine::NullAudioEngine& audio() {
    return dynamic_cast<engine::NullAudioEngine&>(*engine::AudioEngine::getInstance());
}
inline int played(const std::string& file) {
    const auto effects = audio().playedEffects();
    return static_cast<int>(std::ranges::count_if(
        effects, [&](const std::string& path) { return path.find(file) != std::string::npos; }));
}

// The page layer of the running scene when it is of that class, else null.
template <class Page>
Page* runningPage() {
    auto* scene = engine::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() ? dynamic_cast<Page*>(scene->getChildren().front())
                                                  : nullptr;
}

class LevelScreen : public testing::Test {
protected:
    void SetUp() override {
        boxes().clear();
        PageData* data = PageData::getInstance();
        data->reset();
        data->movesUsed = data->secondsUsed = data->score = data->timeLimit = data->afterTips = 0;
        data->mapArrival = data->arriveBack;
        data->bombChosen.fill(0);
        StepLimitSquare::_isStepLimitMode = false;
        StepLimitSquare::_newStep = 0;
        StepLimitSquare::_overPlusmStep = 0;
    }
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    // The level screen of a fixture file (or any path), built with the generator seeded by seed. The
    // scene is not on stage until stage() runs.
    PageRun* open(const std::string& file, std::uint32_t seed = 1) {
        vv_randSeed(seed);
        scene_ = PageRun::createSceneWithFile(file.find('/') == std::string::npos ? kFixtures + file : file);
        return scene_ ? dynamic_cast<PageRun*>(scene_->getChildren().front()) : nullptr;
    }
    // Puts the opened scene on stage and runs frames (the first frame is the one that brings it on).
    void stage(unsigned frames) {
        app_ = std::make_unique<StageScene>(scene_.get());
        headless_ = std::make_unique<engine::HeadlessApplication>();
        headless_->run(*app_, frames);
    }
    void run(unsigned frames) { headless_->runFrames(frames); }
    // The frame (counted from 1, the frame that brings the scene on) at which an action of that many
    // seconds, started with the scene, has ended.
    static unsigned frameAfter(double seconds) {
        return 1 + static_cast<unsigned>(std::lround(seconds * 60));
    }
    unsigned framesRun() const { return headless_ ? headless_->getFramesRun() : 0; }
    // Runs frames until the level screen opens input (at most maxFrames); false when it never does.
    bool untilInputOpen(const PageRun* page, unsigned maxFrames = 900) {
        return headless_->runUntil([page] { return page->inputOpen; }, maxFrames);
    }
    // A tap on a cell through the real touch path: down, one frame, up at the cell's screen point.
    void tapCell(const PageRun* page, int tag) {
        headless_->tap(page->boardLayer->convertToWorldSpace(page->TagConverPoint(tag)));
    }
    // The tap, then frames until the turn has reopened input; false when it never does.
    bool playTurn(const PageRun* page, int tag, unsigned maxFrames = 900) {
        tapCell(page, tag);
        return untilInputOpen(page, maxFrames);
    }

    engine::RefPtr<VVScene> scene_;
    std::unique_ptr<StageScene> app_;
    std::unique_ptr<engine::HeadlessApplication> headless_;
};

}  // namespace page_run_test
