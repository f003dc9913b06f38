/*
 * Builds, checks and orders animation descriptions. The pattern overloads expand to image lists
 * and the time overloads convert to frame counts, and they all end in the
 * addAnimationWithFrameCount that takes a list, which writes the entry. The event methods likewise
 * work out a frame and leave the range check to addFrameEventByFrameIndex. An animation must be
 * added before its loop flag or events can be set. compare supplies the order by which the data
 * store recognises an equal description.
 */
#include "framework/scene/VVArmatureInfo.h"

#include <cmath>
#include <compare>

#include "framework/scene/VVArmature.h"
#include "framework/util/MsgBox.h"

namespace {

constexpr const char* kTitle = "VVArmatureInfo";

int sign(std::strong_ordering order) {
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The image name for one index, or false when the pattern is not exactly one integer conversion
// (flags 0 or -, a width of up to two digits, then d, i or u) among plain text and %%.
bool formatImageName(const std::string& pattern, int index, std::string& out) {
    out.clear();
    bool converted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        // Steps past the percent sign; a lone one at the end of the pattern leaves i at the size,
        // which the conversion check below refuses.
        if (++i < pattern.size() && pattern[i] == '%') {
            out += '%';
            continue;
        }
        bool zero = false, left = false;
        for (; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '-'); ++i) {
            zero = zero || pattern[i] == '0';
            left = left || pattern[i] == '-';
        }
        std::size_t width = 0;
        for (int digits = 0; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i, ++digits) {
            // A third digit is refused, so the width stays at 99 or less.
            if (digits == 2) return false;
            width = width * 10 + static_cast<std::size_t>(pattern[i] - '0');
        }
        // A second conversion is refused here as well, since only one index is available to fill
        // it.
        if (converted || i >= pattern.size() || (pattern[i] != 'd' && pattern[i] != 'i' && pattern[i] != 'u'))
            return false;
        converted = true;
        // Widened before negating, because the lowest int has no positive counterpart. The sign is
        // kept apart so that zeros go after it: %03d turns 7 into 007 and -5 into -05.
        const std::string digitsText = std::to_string(index < 0 ? -static_cast<long long>(index) : index);
        const std::string minus = index < 0 ? "-" : "";
        const std::size_t length = minus.size() + digitsText.size();
        const std::size_t pad = width > length ? width - length : 0;
        // The - flag wins over 0, as in printf, since zeros added on the right would change the
        // number.
        if (left)
            out += minus + digitsText + std::string(pad, ' ');
        else if (zero)
            out += minus + std::string(pad, '0') + digitsText;
        else
            out += std::string(pad, ' ') + minus + digitsText;
    }
    return converted;
}

// The images of a pattern range, or empty (with a message) when the range or the pattern is bad.
std::vector<std::string> patternImages(const std::string& animation, const std::string& pattern, int first,
                                       int last) {
    // The difference is taken in long long because last - first can overflow an int. It is one
    // less than the number of images, hence >= for the limit.
    if (first > last || static_cast<long long>(last) - first >= VVArmatureInfo::kMaxImages) {
        vv_msgBox(kTitle, "animation '%s': image range %d..%d must run upwards and hold at most %d images",
                  animation.c_str(), first, last, VVArmatureInfo::kMaxImages);
        return {};
    }
    std::vector<std::string> images;
    std::string name;
    // The end is tested before the increment, so a range that ends at the highest int does not
    // overflow.
    for (int index = first;; ++index) {
        if (!formatImageName(pattern, index, name)) {
            vv_msgBox(kTitle, "animation '%s': pattern '%s' must hold one %%d, %%i or %%u", animation.c_str(),
                      pattern.c_str());
            return {};
        }
        images.push_back(name);
        if (index == last) break;
    }
    return images;
}

}  // namespace

int VVArmatureAnimationInfo::compare(const VVArmatureAnimationInfo& other) const {
    if (int c = sign(images <=> other.images)) return c;
    if (int c = sign(frames <=> other.frames)) return c;
    if (int c = sign(loop <=> other.loop)) return c;
    return sign(events <=> other.events);
}

VVArmatureInfo::VVArmatureInfo(const std::string& armatureName, float rate)
    : name(armatureName), frameRate(rate) {
    // Written as a negation around both tests, so that NaN and infinity fall back to the default
    // along with zero and negative rates.
    if (!(std::isfinite(rate) && rate > 0)) {
        vv_msgBox(kTitle, "armature '%s': frame rate %g is not a positive number; %g is used", name.c_str(),
                  static_cast<double>(rate), static_cast<double>(kDefaultFrameRate));
        frameRate = kDefaultFrameRate;
    }
}

// The limits are tested before the cast, as converting a double outside the integer's range is
// undefined. At 24 frames a second, 0.1 s gives 2.4 + 0.5 = 2.9, so 2. A time just below zero
// still counts as frame 0: -0.05 s gives -0.7, which truncates to 0.
long long VVArmatureInfo::framesOfTime(float seconds) const {
    const double frames = static_cast<double>(seconds) * frameRate + 0.5;
    if (frames > kMaxFrames) return kMaxFrames + 1LL;
    if (!(frames > -1)) return -1;  // NaN too
    return static_cast<long long>(frames);
}

// Gives the message itself, so callers only have to return on null. The pointer leads into the map
// entry, so writing through it changes the description.
VVArmatureAnimationInfo* VVArmatureInfo::findAnimation(const std::string& animation) {
    auto it = animations.find(animation);
    if (it != animations.end()) return &it->second;
    vv_msgBox(kTitle, "armature '%s' has no animation '%s'", name.c_str(), animation.c_str());
    return nullptr;
}

void VVArmatureInfo::addAnimationWithFrameCount(const std::string& animation,
                                                const std::vector<std::string>& images, int frames) {
    if (images.empty()) {
        vv_msgBox(kTitle, "animation '%s' of '%s' has no image", animation.c_str(), name.c_str());
        return;
    }
    if (frames < 1 || frames > kMaxFrames) {
        const int clamped = frames < 1 ? 1 : kMaxFrames;
        vv_msgBox(kTitle, "animation '%s' of '%s': %d frames is out of range; %d is used", animation.c_str(),
                  name.c_str(), frames, clamped);
        frames = clamped;
    }
    // Starts from the defaults, so replacing an animation also drops its events and sets it
    // looping again; setLoop and the event methods have to be called after the last add.
    VVArmatureAnimationInfo info;
    info.images = images;
    info.frames = frames;
    animations.insert_or_assign(animation, std::move(info));
}

void VVArmatureInfo::addAnimationWithTime(const std::string& animation,
                                          const std::vector<std::string>& images, float seconds) {
    const long long frames = framesOfTime(seconds);
    // The result lies in -1 .. kMaxFrames + 1, so it fits an int, and the ends are clamped by the
    // call: 0 seconds gives 0 frames and becomes 1.
    addAnimationWithFrameCount(animation, images, static_cast<int>(frames));
}

void VVArmatureInfo::addAnimationWithFrameCount(const std::string& animation, const std::string& pattern,
                                                int first, int last, int frames) {
    std::vector<std::string> images = patternImages(animation, pattern, first, last);
    // An empty list means patternImages has already shown its message, so nothing more is
    // reported.
    if (!images.empty()) addAnimationWithFrameCount(animation, images, frames);
}

void VVArmatureInfo::addAnimationWithTime(const std::string& animation, const std::string& pattern, int first,
                                          int last, float seconds) {
    std::vector<std::string> images = patternImages(animation, pattern, first, last);
    if (!images.empty()) addAnimationWithTime(animation, images, seconds);
}

void VVArmatureInfo::setLoop(const std::string& animation, bool loop) {
    if (VVArmatureAnimationInfo* info = findAnimation(animation)) info->loop = loop;
}

void VVArmatureInfo::addFrameEventByFrameIndex(const std::string& animation, const std::string& event,
                                               int frame) {
    VVArmatureAnimationInfo* info = findAnimation(animation);
    if (!info) return;
    if (frame < 0 || frame >= info->frames) {
        vv_msgBox(kTitle, "event '%s' of animation '%s': frame %d is outside 0..%d", event.c_str(),
                  animation.c_str(), frame, info->frames - 1);
        return;
    }
    // A second event on the same frame replaces the first.
    info->events[frame] = event;
}

void VVArmatureInfo::addFrameEventByTime(const std::string& animation, const std::string& event,
                                         float seconds) {
    const long long frame = framesOfTime(seconds);
    // An unusable time arrives as -1 or kMaxFrames + 1. Both fail the range check, because no
    // added animation is longer than kMaxFrames.
    addFrameEventByFrameIndex(animation, event, static_cast<int>(frame));
}

void VVArmatureInfo::addFrameEventByImageIndex(const std::string& animation, const std::string& event,
                                               int image) {
    VVArmatureAnimationInfo* info = findAnimation(animation);
    if (!info) return;
    if (image < 0 || static_cast<std::size_t>(image) >= info->images.size()) {
        vv_msgBox(kTitle, "event '%s' of animation '%s': image %d is outside 0..%zu", event.c_str(),
                  animation.c_str(), image, info->images.size() - 1);
        return;
    }
    // With more images than frames, a late image can start at the frame count itself and is then
    // refused: image 2 of 3 over 1 frame gives 0.67 + 0.5, so frame 1, outside 0..0.
    addFrameEventByFrameIndex(animation, event, imageStartFrame(*info, image));
}

void VVArmatureInfo::addFrameEventByImageName(const std::string& animation, const std::string& event,
                                              const std::string& image) {
    VVArmatureAnimationInfo* info = findAnimation(animation);
    if (!info) return;
    // Stops at the first match, so an image listed several times gets the event only where it
    // first appears.
    for (std::size_t i = 0; i < info->images.size(); ++i) {
        if (info->images[i] == image) {
            addFrameEventByFrameIndex(animation, event, imageStartFrame(*info, static_cast<int>(i)));
            return;
        }
    }
    vv_msgBox(kTitle, "event '%s' of animation '%s': no image '%s'", event.c_str(), animation.c_str(),
              image.c_str());
}

// Needs at least one image, as the count is the divisor. The product is formed in double because
// image x frames can exceed an int. Four images over 10 frames start at 0, 3, 5 and 8, and image 4
// gives 10, the end.
int VVArmatureInfo::imageStartFrame(const VVArmatureAnimationInfo& animation, int image) {
    const double count = static_cast<double>(animation.images.size());
    return static_cast<int>(image * static_cast<double>(animation.frames) / count + 0.5);
}

VVArmature* VVArmatureInfo::createArmuatue() const {
    if (animations.empty()) vv_msgBox(kTitle, "armature '%s' has no animation to play", name.c_str());
    // The store keeps its own copy, so changing this description afterwards does not alter the
    // armature; the next call registers the changed one under a new name.
    VVArmature* armature = VVArmature::create(VVArmature::addInfo(*this));
    if (!armature) return nullptr;
    if (!animations.empty()) armature->play(animations.begin()->first);
    armature->assignStackLevel(1);
    return armature;
}

int VVArmatureInfo::compare(const VVArmatureInfo& other) const {
    if (int c = sign(name <=> other.name)) return c;
    if (frameRate != other.frameRate) return frameRate < other.frameRate ? -1 : 1;
    auto a = animations.begin(), b = other.animations.begin();
    // Both maps are sorted by name, so walking them in step compares matching entries. If one runs
    // out with no difference found, the longer one is greater: run alone comes before run and
    // walk.
    for (; a != animations.end() && b != other.animations.end(); ++a, ++b) {
        if (int c = sign(a->first <=> b->first)) return c;
        if (int c = a->second.compare(b->second)) return c;
    }
    if (a != animations.end()) return 1;
    return b != other.animations.end() ? -1 : 0;
}
