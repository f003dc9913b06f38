/*
 * Turns stored timelines into a sprite that changes its image over time. play finds the animation,
 * resolves one sprite frame per display and resets the clock. update then advances the clock,
 * moves lastFired_ up to the frame reached while firing the events on the way, and leaves the
 * drawing to show. Event and completion callbacks may call play or stop or drop the node, so
 * update holds a reference to itself and checks after each event that its run is still the current
 * one.
 */
#include "framework/scene/VVArmature.h"

#include <cmath>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "framework/util/GateSheets.h"
#include "framework/util/MsgBox.h"
#include "framework/util/ScreenMetrics.h"
#include "framework/util/TextEncoding.h"

namespace {

constexpr const char* kTitle = "VVArmature";

// A sprite frame of the (GBK) name, its sheet loaded on demand, else the image file shown whole;
// null when neither exists.
engine::SpriteFrame* imageFrame(const std::string& image) {
    // The sheet has to be loaded before the lookup below, or a frame that lives in a sheet would
    // not be in the cache yet.
    vv_gateCompilePlistForPng1(image);
    const std::string name = vv_gbkToUtf8(image);
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
        return frame;
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(name);
    if (!texture) return nullptr;
    const engine::Size size = texture->getContentSize();
    return engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width, size.height), false, {}, size);
}

}  // namespace

std::string VVArmature::addInfo(const VVArmatureInfo& info) {
    return VVArmatureDataStore::add(info);
}

VVArmature* VVArmature::create(const std::string& dataName) {
    const VVArmatureData* data = VVArmatureDataStore::find(dataName);
    if (!data) {
        vv_msgBox(kTitle, "no armature data named '%s'", dataName.c_str());
        return nullptr;
    }
    auto* armature = new VVArmature(data);
    armature->init();
    armature->autorelease();
    return armature;
}

VVArmature::VVArmature(const VVArmatureData* data) : VVTouchable<VVArmature>(this), data_(data) {
    setPosition(vv_vsAt(0.5f, 0.5f));
}

void VVArmature::play(const std::string& animation) {
    auto it = data_->movements.find(animation);
    if (it == data_->movements.end()) {
        vv_msgBox(kTitle, "armature '%s' has no animation '%s'", data_->name.c_str(), animation.c_str());
        return;
    }
    movement_ = &it->second;
    animation_ = animation;
    images_.clear();
    std::string missing;
    for (const VVArmatureDisplayData& display : movement_->displays) {
        // A null is stored for a missing image too, so that images_ keeps the same indices as
        // displays and displayAt can index both.
        images_.emplace_back(imageFrame(display.image));
        if (!images_.back()) missing += (missing.empty() ? "" : ", ") + display.image;
    }
    if (!missing.empty())
        vv_msgBox(kTitle, "animation '%s' of '%s': no image %s; those frames show nothing", animation.c_str(),
                  data_->name.c_str(), missing.c_str());
    clock_ = 0;
    // Starting one before frame 0 makes the first update fire an event placed on frame 0.
    lastFired_ = -1;
    playing_ = true;
    ++playCount_;
    show(0);
}

void VVArmature::stop() {
    playing_ = false;
}

// Needs a movement set by play and a frame in 0 .. frames - 1; images_ is indexed without a check.
void VVArmature::show(int frame) {
    frame_ = frame;
    engine::SpriteFrame* image = images_[movement_->displayAt(frame)].get();
    if (image) {
        setSpriteFrame(image);
    } else {
        setTexture(nullptr);
        setTextureRect(engine::Rect());
    }
}

void VVArmature::update(float dt) {
    if (!playing_ || !movement_ || !(dt > 0)) return;
    engine::RefPtr<VVArmature> self(this);  // a callback may remove the armature from its parent
    const unsigned run = playCount_;
    const long long frames = movement_->frames;

    clock_ += static_cast<double>(dt) * data_->frameRate;
    // A step of more than a loop (a stall, or a huge dt) keeps its phase but fires one loop's events.
    const double ahead = clock_ - static_cast<double>(lastFired_ + 1);
    // With 10 frames, lastFired_ 4 and clock_ 47.5, ahead is 42.5 and the phase 2.5, so clock_
    // becomes 17.5. The target is then 17, lastFired_ is raised to 7, and frames 8 to 17 fire: one
    // loop, ending on local frame 7 just as 47 would. The negated test also catches NaN.
    if (!(ahead < 2.0 * static_cast<double>(frames))) {
        double phase = std::fmod(ahead, static_cast<double>(frames));
        if (!(phase >= 0)) phase = 0;
        clock_ = static_cast<double>(lastFired_ + 1 + frames) + phase;
    }
    long long target = static_cast<long long>(clock_);
    // The last frame keeps its full duration: of 10 frames, clock_ 9.9 still shows frame 9, and
    // the animation ends at 10.0.
    const bool finished = !movement_->loop && target >= frames;
    if (finished) target = frames - 1;
    if (target - lastFired_ > frames) lastFired_ = target - frames;

    while (lastFired_ < target) {
        const int local = static_cast<int>(++lastFired_ % frames);
        auto event = movement_->events.find(local);
        if (event == movement_->events.end() || !onFrameEvent_) continue;
        show(local);
        // Copied because a callback that calls play overwrites animation_ while it still holds the
        // reference passed to it.
        const std::string name = event->second, animation = animation_;
        onFrameEvent_(this, animation, name, local);
        // playCount_ reveals a restart, even of the same animation, and playing_ a stop; going on
        // would mix this step's target with the new state.
        if (playCount_ != run || !playing_) return;
    }
    show(static_cast<int>(target % frames));
    // Both counters drop by the same whole loops, so the phase is kept and they stay small: 17 and
    // 17.5 become 7 and 7.5 for 10 frames.
    if (movement_->loop && lastFired_ >= frames) {
        const long long loops = lastFired_ / frames;
        lastFired_ -= loops * frames;
        clock_ -= static_cast<double>(loops * frames);
    }
    if (finished) {
        // Cleared before the callback, so that a play called from it is not switched off again.
        playing_ = false;
        if (onComplete_) onComplete_(this, std::string(animation_));
    }
}

void VVArmature::onEnter() {
    Sprite::onEnter();
    scheduleUpdate();
}

// The clock is left as it is, so a node that enters again goes on from where it stopped.
void VVArmature::onExit() {
    unscheduleUpdate();
    Sprite::onExit();
}
