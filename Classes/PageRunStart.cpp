// The opening animation of the pieces (PageRun.h). One vv_rand draw picks the drop-in or the slide-in
// for the whole board; every piece-layer and cover-layer sprite then comes in at once, hidden until
// it is on its way in:
//   drop-in:  up 1500 in 1.5 s, shown, down 1500 in 1.0 + 0.18 x row s (row 0 lands at 2.5 s), then a
//             squash to 0.7 in 0.5 s and back to 1 in 0.3 s;
//   slide-in: odd rows out 1500 to the left in 0.5 s and back in 1.0 s (landing at 1.5 s), even rows
//             out 1500 to the right in 1.5 s and back in 1.0 s (landing at 2.5 s); the same squash.
// Each sprite's steps are targeted actions run by the piece layer (drop-in, odd rows) or by the level
// screen (even rows of the slide-in), so they stop with that runner. Input opens only once the last
// piece has landed (and the start sequence has ended): on a nine-row board the drop-in's last row lands
// after the goal presentation, and a fall started before would leave that piece off its cell.
#include "Classes/PageRun.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

namespace {

constexpr float kAway = 1500;

// The steps of one sprite's opening, each aimed at the sprite.
engine::Sequence* openingSteps(VVSprite* sprite, engine::Vec2 away, float outSeconds, float inSeconds) {
    auto at = [sprite](engine::FiniteTimeAction* action) {
        return engine::TargetedAction::create(sprite, action);
    };
    return engine::Sequence::create(at(engine::MoveBy::create(outSeconds, away)), at(engine::Show::create()),
                                    at(engine::MoveBy::create(inSeconds, -away)),
                                    at(engine::ScaleBy::create(0.5f, 0.7f)),
                                    at(engine::ScaleTo::create(0.3f, 1.0f)));
}

}  // namespace

void PageRun::setStartAnimation() {
    const bool slideIn = (vv_rand() & 1u) != 0;
    const engine::Size size = levelData.getMapSize();
    const float lastLanding = slideIn ? 2.5f : 2.5f + 0.18f * (size.height - 1);
    runAction(engine::Sequence::create(engine::DelayTime::create(lastLanding), engine::CallFunc::create([this] {
                                           openingLanded = true;
                                           openInputAfterStart();
                                       })));
    for (int row = 0; static_cast<float>(row) < size.height; ++row) {
        for (int column = 0; static_cast<float>(column) < size.width; ++column) {
            const int tag = ColandRowChangeTag(row, column);
            for (engine::Layer* layer : {pieceLayer, coverLayer}) {
                auto* sprite = dynamic_cast<VVSprite*>(layer->getChildByTag(tag));
                if (!sprite) continue;
                if (slideIn) {
                    SecondAnimation(sprite, row);
                } else {
                    FirstAnimation(sprite, row);
                }
            }
        }
    }
}

void PageRun::openInputAfterStart() {
    if (openingLanded && startEnded) inputOpen = true;
}

void PageRun::FirstAnimation(VVSprite* sprite, int row) {
    pieceLayer->runAction(openingSteps(sprite, {0, kAway}, 1.5f, 1.0f + 0.18f * static_cast<float>(row)));
}

void PageRun::SecondAnimation(VVSprite* sprite, int row) {
    if (row % 2 == 1) {
        pieceLayer->runAction(openingSteps(sprite, {-kAway, 0}, 0.5f, 1.0f));
    } else {
        runAction(openingSteps(sprite, {kAway, 0}, 1.5f, 1.0f));
    }
}
