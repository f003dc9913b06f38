// VVArmature: a frame-by-frame armature node. It plays one animation of its armature data
// (VVArmatureData.h) at the data's frame rate, showing each frame's image and calling back for the
// events of the frames it passes and when an animation that does not loop has ended. Image names are
// GBK, like VVSprite's: the sheet holding the frame is loaded on demand, then the sprite frame of that
// name is shown, else the image file.
//
// Time: the node steps itself each frame while it is in the running scene (update can also be called
// directly); frame = elapsed seconds x frame rate, truncated. A step longer than a whole loop fires
// each event of the loop once, not once per loop missed. A missing image shows nothing (with a
// message when the animation starts). Starts at the centre of the visible area like the framework's
// widgets, and carries their touch mixin and debug hint slot (both inert here). Engine thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "framework/scene/VVArmatureData.h"
#include "framework/scene/VVRectHintSlot.h"
#include "framework/scene/VVTouchable.h"

class VVArmature : public engine::Sprite, public VVTouchable<VVArmature> {
public:
    // (armature, animation, event, frame)
    using FrameEventCallback = std::function<void(VVArmature*, const std::string&, const std::string&, int)>;
    // (armature, animation): an animation that does not loop has shown its last frame to its end.
    using CompleteCallback = std::function<void(VVArmature*, const std::string&)>;

    // Registers the description in the armature data store; the name it is registered under.
    static std::string addInfo(const VVArmatureInfo& info);
    // A new autoreleased armature of registered data, showing nothing until play; null (with a
    // message) for an unknown name.
    static VVArmature* create(const std::string& dataName);

    // Starts the animation from frame 0; an unknown name gives a message and changes nothing.
    void play(const std::string& animation);
    // Holds the frame shown now; play starts again.
    void stop();
    bool isPlaying() const { return playing_; }
    const std::string& getCurrentAnimation() const { return animation_; }
    int getCurrentFrame() const { return frame_; }  // 0 .. frames - 1 of the current animation
    const VVArmatureData* getArmatureData() const { return data_; }

    void setFrameEventCallback(FrameEventCallback callback) { onFrameEvent_ = std::move(callback); }
    void setCompleteCallback(CompleteCallback callback) { onComplete_ = std::move(callback); }

    // A debug hint naming the source line `level` frames up the call stack; level < 0 removes it.
    void assignStackLevel(int level) { rectHint_.assignStackLevel("VVArmature", this, level + 1); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    explicit VVArmature(const VVArmatureData* data);
    void show(int frame);

    const VVArmatureData* data_;
    const VVArmatureMovementData* movement_ = nullptr;
    std::string animation_;
    std::vector<engine::RefPtr<engine::SpriteFrame>> images_;  // per display; null when missing
    double clock_ = 0;                                         // frames elapsed since play, not wrapped
    long long lastFired_ = -1;  // the last frame (not wrapped) whose events have fired
    int frame_ = 0;
    bool playing_ = false;
    unsigned playCount_ = 0;  // tells a callback's play() apart from the step that called it
    FrameEventCallback onFrameEvent_;
    CompleteCallback onComplete_;
    VVRectHintSlot rectHint_;
};
