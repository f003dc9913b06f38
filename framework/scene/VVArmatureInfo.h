// VVArmatureInfo: a frame-by-frame armature described in code: a name, a frame rate and named
// animations, each a list of images shown one after another over a number of frames, with a loop
// flag and events at chosen frames. createArmuatue() registers it and makes a playing VVArmature.
//
// Image i of n starts at frame i x frames / n + 0.5, truncated; every image shows until the next one
// starts. Bad input (no images, a pattern that is not one integer conversion, a frame outside the
// animation, an unknown animation) shows a message box titled "VVArmatureInfo" and changes nothing,
// except that a frame count below 1 or above kMaxFrames is clamped into range (with the message).
// Adding an animation under a name in use replaces it. Engine thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

class VVArmature;

struct VVArmatureAnimationInfo {
    std::vector<std::string> images;    // sprite-frame names or image files, in showing order
    int frames = 0;                     // duration in frames, at least 1
    bool loop = true;                   // play again from frame 0 after the last frame
    std::map<int, std::string> events;  // frame index -> event name; one event per frame

    // Field by field: images, frames, loop, events. Negative, zero or positive.
    int compare(const VVArmatureAnimationInfo& other) const;
};

class VVArmatureInfo {
public:
    static constexpr int kMaxFrames = 1 << 20;  // about twelve hours at 24 frames a second
    static constexpr int kMaxImages = 10000;    // images of one pattern range
    static constexpr float kDefaultFrameRate = 24;

    // A frame rate that is not a positive finite number gets a message and kDefaultFrameRate.
    VVArmatureInfo(const std::string& name, float frameRate);

    void addAnimationWithFrameCount(const std::string& animation, const std::vector<std::string>& images,
                                    int frames);
    // frames = seconds x frame rate + 0.5, truncated.
    void addAnimationWithTime(const std::string& animation, const std::vector<std::string>& images,
                              float seconds);
    // Images named by a pattern with one integer conversion (%d, %i, %u, with an optional 0 or - flag
    // and a width; %% for a percent sign) for each index from first to last, both included.
    void addAnimationWithFrameCount(const std::string& animation, const std::string& pattern, int first,
                                    int last, int frames);
    void addAnimationWithTime(const std::string& animation, const std::string& pattern, int first, int last,
                              float seconds);
    void setLoop(const std::string& animation, bool loop);
    // Events at frames outside 0 .. frames - 1 could never fire: refused.
    void addFrameEventByFrameIndex(const std::string& animation, const std::string& event, int frame);
    // At frame seconds x frame rate + 0.5, truncated.
    void addFrameEventByTime(const std::string& animation, const std::string& event, float seconds);
    // At the frame image i starts: i x frames / number of images + 0.5, truncated.
    void addFrameEventByImageIndex(const std::string& animation, const std::string& event, int image);
    // At the frame the first image of that name starts.
    void addFrameEventByImageName(const std::string& animation, const std::string& event,
                                  const std::string& image);

    // Registers the description (VVArmature::addInfo) and returns a new autoreleased VVArmature of it
    // playing its first animation (in name order); without animations it shows nothing (and a
    // message says so).
    VVArmature* createArmuatue() const;

    // Field by field (name, frame rate), then animation by animation (name, then content).
    int compare(const VVArmatureInfo& other) const;
    bool operator<(const VVArmatureInfo& other) const { return compare(other) < 0; }
    bool operator==(const VVArmatureInfo& other) const { return compare(other) == 0; }

    // The frame image i (0 .. number of images) of the animation starts at; i = number of images
    // gives the frame count.
    static int imageStartFrame(const VVArmatureAnimationInfo& animation, int image);

    std::string name;
    float frameRate;
    std::map<std::string, VVArmatureAnimationInfo> animations;

private:
    VVArmatureAnimationInfo* findAnimation(const std::string& animation);
    // seconds x frame rate + 0.5, truncated toward zero; kMaxFrames + 1 above the range and -1 below
    // it or for NaN, so that callers refuse or clamp them.
    long long framesOfTime(float seconds) const;
};
