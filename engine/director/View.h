// The view: the frame (window or offscreen surface) in pixels and the design resolution drawn into it.
//
// Under the no-border policy the design area is scaled uniformly so it covers the whole frame and the
// overflow on one axis is cut: scale = max(frame / design) per axis, the visible size is frame / scale
// and the visible origin centres it in the design area. Other policies: show all (letterbox) and exact
// fit (stretch). The view also keeps the scissor (clip) state; the renderer listens for its changes.
//
// Whole-design mode (desktop windows of any shape): the design area is scaled uniformly to fit the window
// and centred in it, whatever the policy, so nothing of it is cut and the visible area is the design
// area. The window is then larger than the frame on one axis: getFrameSize() is the design-shaped part
// of the window the game is shown in (so its orientation stays the design's), getWindowSize() the
// whole window; the viewport, frameToDesign and designToFrame count in window pixels. Without the mode
// the window and the frame are one.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy { NoBorder, ShowAll, ExactFit };

class View : public Ref {
public:
    View(std::string name, Size frameSize);
    static View* create(const std::string& name, Size frameSize);
    bool init() { return true; }

    const std::string& getName() const { return name_; }
    // The window's size in pixels; a size without area (either side zero or less) is ignored.
    void setFrameSize(Size frameSize);
    Size getFrameSize() const { return frameSize_; }
    Size getWindowSize() const { return windowSize_; }
    // Whole-design mode (see above); off by default.
    void setShowsWholeDesign(bool whole);
    bool showsWholeDesign() const { return wholeDesign_; }
    // The design area scaled uniformly to cover the whole window, centred, in window pixels from the
    // bottom-left corner: where a backdrop fills the window around the viewport.
    Rect getCoverRect() const;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lands in the window, in pixels from the window's bottom-left corner.
    Rect getViewportRect() const { return viewport_; }

    // A window pixel (x right, y down from the top-left, as windows report the mouse) to a design point.
    Vec2 frameToDesign(Vec2 framePixel) const;
    // A design point to window pixels measured from the bottom-left corner.
    Vec2 designToFrame(Vec2 designPoint) const;

    // Pixels per inch of the screen the frame is shown on; kReferenceDpi (the density at which one
    // pixel is one point) unless a backend knows better. Drag thresholds are measured in inches.
    static constexpr float kReferenceDpi = 160;
    float getScreenDpi() const { return screenDpi_; }
    // A value that is not positive and finite is ignored.
    void setScreenDpi(float dpi);

    // Scissor test: a clip rectangle in design points, applied while enabled.
    bool isScissorEnabled() const { return scissorEnabled_; }
    void setScissorEnabled(bool enabled);
    void setScissorInPoints(float x, float y, float width, float height);
    Rect getScissorRect() const { return scissorRect_; }
    Rect getScissorRectInPixels() const;  // from the window's bottom-left corner
    // The renderer's hook, called on every scissor change with the new state.
    void setScissorListener(std::function<void(const View&)> listener) {
        scissorListener_ = std::move(listener);
    }

private:
    void updateScale();

    std::string name_;
    Size frameSize_;
    Size windowSize_;
    Size designSize_;
    bool wholeDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
    float screenDpi_ = kReferenceDpi;
    bool scissorEnabled_ = false;
    Rect scissorRect_;
    std::function<void(const View&)> scissorListener_;
};

}  // namespace engine
