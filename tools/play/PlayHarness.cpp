// Running the level screen headless (PlayHarness.h).
#include "tools/play/PlayHarness.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "Classes/PageData.h"
#include "Classes/StepLimitSquare.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/backend/headless/HeadlessApplication.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "framework/vv.h"

namespace play {

namespace {

bool harnessAlive = false;
constexpr int kColours = 6;

// The level number in a "TiledMap<N>.tmx" file name, 0 for any other name.
int levelNumberOfFile(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string(), head = "TiledMap",
                      tail = ".tmx";
    if (name.size() <= head.size() + tail.size() || name.size() > head.size() + tail.size() + 3) return 0;
    if (!name.starts_with(head) || !name.ends_with(tail)) return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int number = std::stoi(digits);
    return number <= PageData::kLevelCount ? number : 0;
}

// The prop shop's sale button: the button held beside the price label (tag 2) on the shop.
const engine::Node* shopSaleButton(const engine::Node& shop) {
    constexpr int kPriceTag = 2;
    for (const engine::Node* holder : shop.getChildren()) {
        if (!dynamic_cast<const VVLabel*>(holder->getChildByTag(kPriceTag))) continue;
        for (const engine::Node* child : holder->getChildren()) {
            if (dynamic_cast<const VVMenu*>(child)) return child;
        }
    }
    return nullptr;
}

}  // namespace

LevelSource LevelSource::path(const std::string& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return {levelNumberOfFile(file), error ? file : absolute.string()};
}

std::string LevelSource::describe() const {
    return file.empty() ? "level " + std::to_string(level) : file;
}

const VVMenu* findButton(const PageRun& page, Button which, int value) {
    if (value < 1) return nullptr;
    const engine::Node* hud = page.hudLayer;
    const engine::Node* cover = hud->getChildByTag(PageRun::kPropCoverTag);
    const engine::Node* found = nullptr;
    switch (which) {
        case Button::Use:
        case Button::Buy:
            if (value <= PageRun::kPropCount)
                found = hud->getChildByTag(
                    (which == Button::Use ? PageRun::kUseButtonTag : PageRun::kBuyButtonTag) + value);
            break;
        case Button::Sale:
            found =
                cover && hud->getChildByTag(PageRun::kDiamondCounterTag) ? shopSaleButton(*cover) : nullptr;
            break;
        case Button::Paint:
            // The colour buttons carry their colour as tag; the close button's tag (7) is no colour.
            if (const engine::Node* palette = cover ? cover->getChildByTag(PageRun::kPaletteTag) : nullptr)
                found = value <= kColours ? palette->getChildByTag(value) : nullptr;
            break;
        case Button::None:
            break;
    }
    for (const engine::Node* at = found; at && at != hud; at = at->getParent()) {
        if (!at->isVisible()) return nullptr;
    }
    return dynamic_cast<const VVMenu*>(found);
}

PlayHarness::PlayHarness(const std::string& resourceRoot, bool drawn) {
    if (harnessAlive) throw std::runtime_error("only one play harness may run at a time");
    std::string pattern = (std::filesystem::temp_directory_path() / "tilepop-play-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder for the player record");
    harnessAlive = true;
    engine::ParticleSystem::setLooksSimulated(drawn);
    engine::TextureCache::getInstance().setDecodingOnFirstUse(true);
    engine::TextureCache::getInstance().setPrefetching(drawn);
    store_ = pattern;
    session_ = std::make_unique<FrameworkSession>(
        resourceRoot, store_, [this](const std::wstring& text) { boxes_.push_back(vv_wcharToUtf8(text)); });
}

PlayHarness::~PlayHarness() {
    closeGame();
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(store_, ignored);
    engine::ParticleSystem::setLooksSimulated(true);
    engine::TextureCache::getInstance().setDecodingOnFirstUse(false);
    engine::TextureCache::getInstance().setPrefetching(true);
    harnessAlive = false;
}

void PlayHarness::closeGame() {
    vv_setNewestSceneForMenu(nullptr);
    page_ = nullptr;
    scene_ = nullptr;
    headless_.reset();
    stage_.reset();
    engine::AutoreleasePool::current().drain();
}

bool PlayHarness::open(const LevelSource& source, std::uint32_t seed,
                       const std::function<void(PageData&)>& prepareRecord) {
    // The director keeps the old scene on stage until the new one replaces it at the first frame.
    closeGame();
    boxes_.clear();
    error_.clear();
    leftAtOutcome_ = -1;
    session_->audio().calls.clear();

    PageData* data = PageData::getInstance();
    data->reset();
    data->movesUsed = data->secondsUsed = data->score = data->timeLimit = data->afterTips = 0;
    data->mapArrival = data->arriveBack;
    data->bombChosen.fill(0);
    data->guidePending.fill(0);
    if (source.level > 0) data->currentLevel = source.level;
    if (prepareRecord) prepareRecord(*data);
    StepLimitSquare::_isStepLimitMode = false;
    StepLimitSquare::_newStep = 0;
    StepLimitSquare::_overPlusmStep = 0;

    vv_randSeed(seed);
    VVScene* scene = source.file.empty() ? PageRun::createScene() : PageRun::createSceneWithFile(source.file);
    if (!scene) {
        error_ = source.describe() + ": the level screen could not be made";
        return false;
    }
    scene_ = scene;
    page_ = dynamic_cast<PageRun*>(scene->getChildren().front());
    if (!page_ || page_->levelRefused) {
        error_ = source.describe() + ": the game refuses this level file";
        for (const std::string& box : boxes_) error_ += "; " + box;
        page_ = nullptr;
        return false;
    }
    stage_ = std::make_unique<StageScene>(scene);
    headless_ = std::make_unique<engine::HeadlessApplication>();
    headless_->run(*stage_, 1);
    // The buttons that answer are those of the scene put on stage last: this game's.
    vv_setNewestSceneForMenu(scene);
    if (!headless_->runUntil([this] { return page_->inputOpen; }, kOpeningFrameCap)) {
        error_ = source.describe() + ": input did not open within " + std::to_string(kOpeningFrameCap) +
                 " frames of the level start";
        return false;
    }
    return true;
}

void PlayHarness::tap(int tag) {
    headless_->tap(page_->boardLayer->convertToWorldSpace(page_->TagConverPoint(tag)));
}

bool PlayHarness::press(Button which, int value) {
    if (!findButton(*page_, which, value)) return false;
    // A player presses a button once it stands still: the bar slides back after some props, the palette
    // slides in.
    headless_->runUntil(
        [&] {
            for (const engine::Node* at = findButton(*page_, which, value); at && at != page_->hudLayer;
                 at = at->getParent()) {
                if (at->getNumberOfRunningActions() > 0) return false;
            }
            return true;
        },
        kStillFrameCap);
    const VVMenu* menu = findButton(*page_, which, value);
    if (!menu) return false;
    const engine::Node* item = menu->getItem();
    headless_->tap(
        item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2}));
    headless_->runFrames(1);
    return true;
}

PlayHarness::Settled PlayHarness::settle() {
    const bool done = headless_->runUntil(
        [this] { return page_->inputOpen || page_->outcome != PageRun::Outcome::Playing; }, kTurnFrameCap);
    if (!done) return Settled::Stuck;
    if (page_->outcome == PageRun::Outcome::Playing && outOfPlay(*page_)) {
        headless_->runUntil([this] { return page_->outcome != PageRun::Outcome::Playing; }, kEndFrameCap);
    }
    // Counted as the outcome is reached: the victory bonus spends what is left 2 s later.
    if (page_->outcome != PageRun::Outcome::Playing && leftAtOutcome_ < 0) {
        const PageData* data = PageData::getInstance();
        leftAtOutcome_ =
            std::max(0, page_->levelData.mode == "Move" ? page_->levelData.moveLimit - data->movesUsed
                                                        : page_->levelData.timeLimit - data->secondsUsed);
    }
    if (page_->outcome == PageRun::Outcome::Playing) return Settled::InputOpen;
    // A won level's board is at rest only once the bonus phase and the fountain are over: the popup
    // reopens input.
    if (page_->outcome == PageRun::Outcome::Won) {
        headless_->runUntil([this] { return page_->inputOpen; }, kTurnFrameCap);
    }
    // The end-of-turn test of an earlier turn can end the level while a later turn is still under way:
    // that turn's clearing, drop and refill run to their end before the board counts as settled.
    headless_->runUntil(
        [this] {
            return page_->pendingDrops == 0 && page_->getNumberOfRunningActions() == 0 &&
                   page_->pieceLayer->getNumberOfRunningActions() == 0;
        },
        kEndFrameCap);
    return Settled::Ended;
}

bool PlayHarness::outOfPlay(const PageRun& page) {
    const PageData* data = PageData::getInstance();
    if (page.levelData.mode == "Move") return data->movesUsed >= page.levelData.moveLimit;
    return page.levelData.mode == "Time" && data->secondsUsed >= page.levelData.timeLimit;
}

void PlayHarness::runFrames(unsigned n) {
    headless_->runFrames(n);
}

unsigned PlayHarness::frame() const {
    return headless_ ? headless_->getFramesRun() : 0;
}

}  // namespace play
