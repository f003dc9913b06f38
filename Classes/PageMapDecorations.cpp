// PageMap: the twelve decoration groups of the map and their animations (PageMap.h). Group n is a
// base picture "p23-%02d.png1" carrying its parts "p23-%02d-%02d.png1" where the designer drew them;
// each part pulses, drifts (the butterflies of group 6) or sways on its bottom edge.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Classes/PageMap.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using engine::Vec2;

namespace {

constexpr int kDriftGroup = 5;  // counted from 0
constexpr float kPulseUp = 1.12f, kPulseDown = 0.83f, kPulseSeconds = 1;
constexpr float kDriftSeconds = 1, kDriftReach = 6;
constexpr float kSwayDegrees = 5, kSwaySeconds = 1, kSwayLongestWait = 1;

// Both numbers count from 0, so these are the pictures "p23-01-01", "p23-02-02" and "p23-05-01".
bool pulses(int group, int part) {
    return (group == 0 && part == 0) || (group == 1 && part == 1) || (group == 4 && part == 0);
}

// Both scales are absolute, so the two-second cycle repeats without the part growing or shrinking
// over time.
void pulse(engine::Node* part) {
    part->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kPulseSeconds, kPulseUp),
                                 engine::ScaleTo::create(kPulseSeconds, kPulseDown))));
}

// Every second, a move of one second to somewhere within 6 points of where the part started.
void drift(engine::Node* part) {
    // Taken once, so the part must be in place before this call. Targets are measured from home,
    // not from the current position, so the moves do not add up to a walk away.
    const Vec2 home = part->getPosition();
    auto wander = [part, home](float) {
        const float angle = static_cast<float>(vv_randInt(0, 360)) * std::numbers::pi_v<float> / 180;
        const float reach = vv_randFloat(0, kDriftReach);
        part->runAction(
            engine::MoveTo::create(kDriftSeconds, home + Vec2(std::cos(angle), std::sin(angle)) * reach));
    };
    // The first move starts at once; the later ones come from the timer, whose interval equals the
    // length of a move.
    wander(0);
    part->schedule(wander, kDriftSeconds, "map_drift");
}

void sway(engine::Node* part) {
    part->setAnchorPoint(Vec2(0.5f, 0));
    // The random wait of up to 1 s keeps the parts from swaying in step.
    part->runAction(engine::Sequence::create(
        engine::DelayTime::create(vv_randFloat(0, kSwayLongestWait)), engine::CallFunc::create([part] {
            part->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::SkewTo::create(kSwaySeconds, -kSwayDegrees, 0),
                                         engine::SkewTo::create(kSwaySeconds, kSwayDegrees, 0))));
        })));
}

}  // namespace

void PageMap::addDecorations() {
    for (int group = 0; group < kDecorationGroups; ++group) {
        char baseName[24];
        std::snprintf(baseName, sizeof baseName, "p23-%02d.png1", group + 1);
        VVSprite* base = VVSprite::create(baseName);
        // Read before base is moved into its holder below; the places of the parts and of the
        // holder are worked out from it.
        const Vec2 basePlace = base->getPosition();
        const engine::Size size = base->getContentSize();
        for (int part = 0; part < kDecorationParts[group]; ++part) {
            char partName[24];
            std::snprintf(partName, sizeof partName, "p23-%02d-%02d.png1", group + 1, part + 1);
            VVSprite* piece = VVSprite::create(partName);
            const Vec2 place = vv_gatePositionRelateTo(baseName, base, partName, nullptr);
            // From map coordinates to those of base, whose origin is its bottom left corner: with
            // base at (300, 500) and 200 x 100 in size, a part at (320, 510) goes to (120, 60).
            piece->setPosition(place - basePlace + Vec2(size.width / 2, size.height / 2));
            base->addChild(piece);
            if (pulses(group, part))
                pulse(piece);
            else if (group == kDriftGroup)
                drift(piece);
            else
                sway(piece);
        }
        VVLayer* holder = VVLayer::create();
        holder->setContentSize(size);
        base->setPosition(size.width / 2, size.height / 2);
        holder->addChild(base);
        // The holder's corner lies half a size below and left of basePlace, and base sits half a
        // size inside it, so the picture ends up where the layout had it.
        holder->setPosition(basePlace - Vec2(size.width / 2, size.height / 2));
        // The same z as the background pictures: the groups show above them because they are added
        // later, and below the foreground.
        scrollView->addChild(holder, kBackgroundZ);
    }
}
