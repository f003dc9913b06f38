#include "framework/scene/VVLoading.h"

#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "framework/core/Version.h"
#include "framework/scene/LoadingBarImages.h"
#include "framework/scene/SceneFunctions.h"
#include "framework/util/ScreenMetrics.h"
#include "framework/util/Log.h"

namespace {

// The process-wide copies that cloneLoading uses.
std::vector<VVLoading::Task>& lastTasks() {
    static std::vector<VVLoading::Task> tasks;
    return tasks;
}
VVLoading::SceneClone& lastNextSceneClone() {
    static VVLoading::SceneClone clone;
    return clone;
}

constexpr int kBarWidth = 128, kBarHeight = 16;

// A built-in bar image, decoded once into the texture cache. Without an image codec (or with data that
// does not decode) a plain bar of the same size in `fallback` keeps the screen's layout.
engine::Texture2D* barTexture(const char* key, std::span<const std::uint8_t> png, engine::Color4B fallback) {
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    if (engine::Texture2D* cached = cache.getTextureForKey(key)) return cached;
    engine::Image image;
    if (!image.initWithEncodedData(std::vector<std::uint8_t>(png.begin(), png.end()))) {
        __VVLOG2("VVLoading: the built-in image %s did not decode; a plain bar stands in\n", key);
        image = engine::Image::filled(kBarWidth, kBarHeight, fallback);
    }
    return cache.addImage(image, key);
}

}  // namespace

VVScene* VVLoading::createScene(std::vector<Task> tasks, SceneClone nextSceneClone) {
    vv_checkVersion(VV_VERSION_MAJOR, VV_VERSION_MINOR);
    VVScene* scene = VVScene::create();
    VVLoading* layer = create();
    if (!scene || !layer) return nullptr;
    scene->setSceneName("VVLoading");
    scene->setCloneCallback(&VVLoading::cloneLoading);
    layer->setContentSize(engine::Director::getInstance()->getWinSize());
    layer->setTasks(std::move(tasks));
    layer->setNextSceneClone(std::move(nextSceneClone));
    scene->addChild(layer);
    return scene;
}

VVScene* VVLoading::cloneLoading() {
    return createScene(lastTasks(), lastNextSceneClone());
}

VVLoading* VVLoading::create() {
    return engine::createAutoreleased<VVLoading>();
}

bool VVLoading::init() {
    if (!engine::Layer::init()) return false;
    const engine::Rect visible = vv_vsRect();
    if (engine::Label* label = engine::Label::createWithSystemFont("Loading...", "Arial", 48)) {
        label->setPosition(visible.origin.x + visible.size.width * 0.5f,
                           visible.origin.y + visible.size.height * 0.5f);
        addChild(label);
    }

    barBackground_ = engine::Sprite::createWithTexture(
        barTexture("vv_loading_bar_background.png", vvLoadingBarBackgroundPng(), {64, 64, 64, 255}));
    engine::Sprite* fill = engine::Sprite::createWithTexture(
        barTexture("vv_loading_bar_fill.png", vvLoadingBarFillPng(), {255, 255, 255, 255}));
    progressBar_ = engine::ProgressTimer::create(fill);
    if (!barBackground_ || !progressBar_) return false;
    progressBar_->setType(engine::ProgressTimer::Type::Bar);
    progressBar_->setBarChangeRate({1, 0});
    progressBar_->setMidpoint({0, 0});
    progressBar_->setPercentage(0);
    // On the bottom edge of the visible area, as wide as it.
    for (engine::Node* bar :
         {static_cast<engine::Node*>(barBackground_), static_cast<engine::Node*>(progressBar_)}) {
        bar->setPosition(visible.origin.x + visible.size.width * 0.5f,
                         visible.origin.y + bar->getContentSize().height / 2);
        bar->setScaleX(visible.size.width / bar->getContentSize().width);
        addChild(bar);
    }
    scheduleUpdate();
    return true;
}

void VVLoading::setTasks(std::vector<Task> tasks) {
    lastTasks() = tasks;
    tasks_ = std::move(tasks);
}

void VVLoading::setNextSceneClone(SceneClone nextSceneClone) {
    lastNextSceneClone() = nextSceneClone;
    nextSceneClone_ = std::move(nextSceneClone);
}

VVScene* VVLoading::getVVScene() const {
    return dynamic_cast<VVScene*>(getScene());
}

void VVLoading::update(float) {
    if (nextTask_ < tasks_.size()) {
        const std::size_t index = nextTask_++;
        const Task task = tasks_[index];  // a copy: the task may replace the list it comes from
        if (task) {
            task();
        } else {
            __VVLOG2("VVLoading: task %zu is empty and was skipped\n", index);
        }
        progressBar_->setPercentage(static_cast<float>(nextTask_) * 100.0f /
                                    static_cast<float>(tasks_.size()));
        return;
    }
    // While a transition is still bringing this scene in, the next scene waits: replacing it now would
    // replace the transition instead, and the next scene could not take over this scene's transition.
    if (engine::Director::getInstance()->getRunningScene() != getScene()) return;
    unscheduleUpdate();
    if (!nextSceneClone_) {
        __VVLOG2("VVLoading: no next-scene clone; the loading screen stays\n");
        return;
    }
    vv_sceneReplace(nextSceneClone_(), true);
}
