// The clearing routine every clear passes through (PageRun.h): 100 points and the sound per cell, how
// each sprite leaves (a burst, a move into the new special piece, or a flight to its goal icon that
// counts the goal), and the rest of the turn, run by the last entry only: the drop at once, the refill
// after 0.25 s, the turn reset at 0.6 s, the glow of touching special pieces, the cue marks or the
// shuffle, then the end-of-turn test once that entry's leaving animation has ended as well.
// Also the plain removal of the bonus, the burst colours and textures, and the touching-specials glow.
//
// A cleared step-limit piece is recorded as colour + 36 for the drop; that code is no goal (37 is the
// colour-wall goal's code, which only the walls themselves count toward).
#include <cstdio>

#include "Classes/CellCode.h"
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/action/Actions.h"
#include "framework/vv.h"

using namespace cellcode;

namespace {

constexpr int kPoints = 100;
// Colour 6 with a step counter is recorded as 36 + 6 = 42, the top of the range that goalStep
// passes over.
constexpr int kLastStepPiece = kStepPieceOffset + 6;
constexpr int kGoalNumberTag = 1;
constexpr int kFlightZ = 6;
constexpr float kGoalIconScale = 0.72f;

void addPoints() {
    PageData::getInstance()->score += kPoints;
}

}  // namespace

// The loop builds and starts one group of actions per cell that has a sprite, and points are added
// even where the sprite is gone. An empty set only reopens input and goes on to the popped
// bubbles: no drop, refill or turn reset follows.
void PageRun::DrawGameInterface(CellSet cells) {
    if (cells.empty()) inputOpen = true;
    const std::size_t count = cells.size();
    // The loop writes the corrected codes into this copy. The last entry hands it to SquareDrop
    // after making its own correction, so the drop sees those of every entry; capturing it any
    // earlier would lose some.
    CellSet recorded = cells;
    std::size_t n = 0;
    for (const auto& [tag, code] : cells) {
        ++n;
        const bool last = n == count;
        inputOpen = false;
        addPoints();
        engine::Layer* layer = code == kLock ? coverLayer : pieceLayer;
        engine::Node* sprite = layer->getChildByTag(tag);
        if (!sprite) continue;
        // The set's code picks the layer and the recorded code, while the sprite's own code picks
        // the sound and, unless a step counter changes it, the goal.
        const int spriteCode = codeOf(sprite);
        createSound(spriteCode);
        int goalCode = spriteCode;
        if (isWall(code)) {
            recorded[tag] = kWallGoal;
        } else if (isColour(code) && sprite->getChildByTag(kStepCounterTag)) {
            recorded[tag] = goalCode = code + kStepPieceOffset;
        }
        // The sprite is still in the layer when the drop starts. Under its old tag the cell would
        // count as filled and nothing would fall into it.
        sprite->setTag(kLeavingTag);

        // The delays are fitted to the moves they wait for: pieces fall in 0.15 s, before the
        // refill at 0.25 s, and new pieces take 0.3 s, landing at 0.55 s, before the board is
        // examined at 0.6 s. Lengthening a move in SquareDrop or CreateSquare means lengthening
        // the delay here.
        std::vector<engine::FiniteTimeAction*> turn;
        if (last) turn.push_back(engine::CallFunc::create([this, recorded] { SquareDrop(recorded); }));
        turn.push_back(engine::TargetedAction::create(sprite, engine::RemoveSelf::create()));
        turn.push_back(engine::DelayTime::create(0.25f));
        if (last) turn.push_back(engine::CallFunc::create([this] { CreateSquare(); }));
        turn.push_back(engine::DelayTime::create(0.35f));
        if (last) {
            turn.push_back(engine::CallFunc::create([this] {
                // The reset has to come first: it opens input, and UpsetBoard closes it again for
                // the length of the shuffle. In the other order the player could tap while pieces
                // are being replaced.
                resetTurn();
                guideAfterClear();
                JudgeNearBombOne();
                if (checkBoardIsCanDelete()) {
                    CuePiece();
                } else {
                    UpsetBoard();
                }
            }));
        }

        // DeleteSquareAnimationTwo counts the goal while it is being built, so the next entry of
        // this loop already tests the new quantity, and a goal met partway through the set sends
        // no more copies.
        const bool openGoal = goalCode < kWallGoal && remainingGoals.is_sameType(goalCode) &&
                              remainingGoals.getGoalQuantityByType(goalCode) > 0;
        engine::FiniteTimeAction* leaving = openGoal && newSpecialCode == 0 && !propInUse
                                                ? DeleteSquareAnimationTwo(sprite, tag, goalCode)
                                                : DeleteSquareAnimationOne(sprite, tag, goalCode);
        // The pair lasts as long as its longer half: 0.6 s for the turn, or 0.7 s when a copy
        // flies to an icon (0.5 + 0.1 + 0.1).
        engine::FiniteTimeAction* both = engine::Spawn::create(leaving, engine::Sequence::create(turn));
        // In a toy level the end-of-turn test goes with collecting the toys after the drop, so it
        // is not run from here.
        if (last && !is_ToyModel()) {
            runAction(engine::Sequence::create(both, engine::CallFunc::create([this] { JudgingVictoryOrDefeat(); })));
        } else {
            // The actions run on the page, not on the sprite that leaves, and boardAtRest counts
            // the page's actions, so the defeat screen waits for them.
            runAction(both);
        }
    }

    for (const auto& [tag, code] : coverPopSet) {
        engine::Node* bubble = coverLayer->getChildByTag(tag);
        addPoints();
        if (!bubble) continue;
        bubble->setTag(kLeavingTag);
        engine::FiniteTimeAction* remove = engine::TargetedAction::create(bubble, engine::RemoveSelf::create());
        if (remainingGoals.is_sameType(kBubble) && remainingGoals.getGoalQuantityByType(kBubble) > 0) {
            // The flight is built while the bubble still has its parent, whose layer it needs,
            // although it plays after the removal.
            coverLayer->runAction(
                engine::Sequence::create(remove, DeleteSquareAnimationTwo(bubble, tag, kBubble)));
        } else {
            const engine::Vec2 centre = TagConverPoint(tag);
            coverLayer->runAction(engine::Sequence::create(engine::CallFunc::create([this, centre] {
                                                               burstAt(coverLayer, "parts/ice.plist", centre,
                                                                       "parts/p9-04.png");
                                                           }),
                                                           remove));
        }
    }
    coverPopSet.clear();
}

// SquareDrop places a special piece while newSpecialCode is positive and specialPlaced is false,
// so the two are reset together, once the turn no longer needs them.
void PageRun::resetTurn() {
    newSpecialCode = 0;
    specialPlaced = false;
    bombGroup.clear();
    // If the level has been won or lost in the meantime, input stays shut.
    inputOpen = outcome == Outcome::Playing;
    nearObstacleSet.clear();
    clearedGroup.clear();
    activeProp = 0;
    propInUse = false;
}

// Builds the exit of a sprite that sends no copy to a goal icon. The case is chosen now, from this
// turn's state, while the goal step or burst inside it happens when the action runs.
engine::FiniteTimeAction* PageRun::DeleteSquareAnimationOne(engine::Node* sprite, int tag, int code) {
    if (newSpecialCode > 0) {
        return engine::Sequence::create(
            engine::TargetedAction::create(sprite, engine::MoveTo::create(0.19f, TagConverPoint(tappedCell))),
            engine::CallFunc::create([this, code] { goalStep(code); }));
    }
    if (activeProp != 0) return engine::CallFunc::create([this, code] { goalStep(code); });
    if (remainingGoals.is_sameType(code) && remainingGoals.getGoalQuantityByType(code) > 0 && code < kWallGoal) {
        // A zero delay stands for no animation, so the caller has an action to spawn in every
        // case.
        return engine::DelayTime::create(0);
    }
    return engine::CallFunc::create([this, tag, code] { burstOfCode(tag, code); });
}

// Counts the goal at once but leaves the number on screen until the copy arrives. The copy joins
// the sprite's layer immediately, and the steps name their own targets because the callers run the
// result on the page or on the cover layer.
engine::FiniteTimeAction* PageRun::DeleteSquareAnimationTwo(engine::Node* sprite, int, int code) {
    remainingGoals.ModifyGoalQuantitu(code);
    engine::Node* layer = sprite->getParent();
    VVSprite* flying = VVSprite::create(getGoalname(code));
    flying->setPosition(sprite->getPosition());
    layer->addChild(flying, kFlightZ);

    engine::Node* icon = getSameGoalPosition(code);
    const engine::Vec2 start = sprite->getPosition();
    const engine::Vec2 designCentre(vv_dsWidth() / 2, vv_dsHeight() / 2);
    // The icon's position is in its parent's space and the copy moves in the sprite's layer, so
    // the point goes through world space. Without an icon the flight ends at the design centre.
    const engine::Vec2 target =
        icon ? layer->convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition())) : designCentre;
    // The path dips first: from (200, 300) it heads for (200, 200), then the design centre, then
    // the target.
    std::vector<engine::FiniteTimeAction*> steps{engine::TargetedAction::create(
        flying, engine::CardinalSplineTo::create(0.5f, {start, start - engine::Vec2(0, 100), designCentre, target}, 0))};
    if (icon) {
        steps.push_back(engine::TargetedAction::create(icon, engine::ScaleTo::create(0.1f, 1.2f)));
        steps.push_back(engine::CallFunc::create([this, code, icon] {
            UpdateGoalNumber();
            if (remainingGoals.getGoalQuantityByType(code) <= 0) {
                createTick(code);
                if (engine::Node* number = icon->getChildByTag(kGoalNumberTag)) number->setVisible(false);
            }
        }));
        // Both scalings are absolute, so several copies landing close together still leave the
        // icon at 0.72 and do not enlarge it step by step.
        steps.push_back(engine::TargetedAction::create(icon, engine::ScaleTo::create(0.1f, kGoalIconScale)));
    }
    steps.push_back(engine::CallFunc::create([this, flying, icon] {
        flying->removeFromParent();
        if (!icon) return;
        burstAt(this, "parts/goal.plist",
                convertToNodeSpace(icon->getParent()->convertToWorldSpace(icon->getPosition())));
        guideAfterGoalFlight(icon->getPosition() - engine::Vec2(0, 30));
    }));
    return engine::Sequence::create(steps);
}

// Counts a piece that leaves without a flight. Counting comes before the test, so the piece that
// brings the quantity to zero also sets the tick. The range check matters most for colour 1 with a
// counter: 1 + 36 = 37 would otherwise count toward the wall goal.
void PageRun::goalStep(int code) {
    if (code >= kWallGoal && code <= kLastStepPiece) return;  // a step-limit piece: no goal
    remainingGoals.ModifyGoalQuantitu(code);
    UpdateGoalNumber();
    if (!remainingGoals.is_sameType(code) || remainingGoals.getGoalQuantityByType(code) > 0) return;
    createTick(code);
    if (engine::Node* icon = getSameGoalPosition(code)) {
        if (engine::Node* number = icon->getChildByTag(kGoalNumberTag)) number->setVisible(false);
    }
}

// Unlike DrawGameInterface, this starts no drop or refill, counts no goal and leaves input as it
// is.
void PageRun::PieceDelete(CellSet cells) {
    for (const auto& [tag, code] : cells) {
        addPoints();
        engine::Node* sprite = (code == kLock ? coverLayer : pieceLayer)->getChildByTag(tag);
        if (!sprite) continue;
        const int spriteCode = codeOf(sprite);
        runAction(engine::Sequence::create(
            engine::CallFunc::create([this, tag = tag, spriteCode] { burstOfCode(tag, spriteCode); }),
            engine::TargetedAction::create(sprite, engine::RemoveSelf::create())));
    }
}

// The point is in the layer's own coordinates. A null texture keeps the one from the particle
// file, and the result is null when the particle cannot be created, so test it before use.
VVParticle* PageRun::burstAt(engine::Node* layer, const char* file, engine::Vec2 point, const char* texture) {
    VVParticle* burst = VVParticle::create(file);
    if (!burst) return nullptr;
    if (texture) burst->setTexture(texture);
    burst->setPosition(point);
    layer->addChild(burst);
    return burst;
}

void PageRun::burstOfCode(int tag, int code) {
    if (VVParticle* burst =
            burstAt(pieceLayer, isColour(code) ? "parts/face.plist" : "parts/ice.plist", TagConverPoint(tag))) {
        createParticleColor(burst, code);
    }
}

void PageRun::nutBurst(int tag) {
    burstAt(pieceLayer, "parts/ice.plist", TagConverPoint(tag), "parts/p9-09.png");
}

void PageRun::createParticleColor(VVParticle* particle, int code) {
    // Indexed by colour code minus one: code 5 takes the fifth entry, (0, 128, 0). A new colour
    // code needs an entry here as well.
    static constexpr engine::Color3B kColours[] = {{255, 255, 0}, {255, 0, 255}, {255, 0, 0},
                                                   {0, 0, 255},   {0, 128, 0},   {0, 0, 128}};
    if (isColour(code)) {
        const engine::Color3B c = kColours[code - 1];
        const engine::Color4F colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
        particle->setStartColor(colour);
        particle->setEndColor(colour);
        // With no variance and equal start and end colours, each particle keeps exactly the
        // piece's colour for its whole life.
        particle->setStartColorVar({0, 0, 0, 0});
        particle->setEndColorVar({0, 0, 0, 0});
        return;
    }
    char texture[32];
    if (code == kBubble) {
        particle->setTexture("parts/p9-04.png");
    } else if (code == kWood) {
        particle->setTexture("parts/p9-03.png");
    } else if (code == kIce) {
        particle->setTexture("parts/p9-10.png");
    } else if (code == kLock) {
        particle->setTexture("parts/p9-11.png");
    } else if (isWall(code)) {
        std::snprintf(texture, sizeof texture, "parts/p11-0%d.png", code - kWallOffset);
        particle->setTexture(texture);
    } else if (code == kNutWall) {
        particle->setTexture("parts/p9-09.png");
    } else {
        // A code with no texture of its own gets a hidden burst, so callers need no special case.
        particle->setVisible(false);
    }
}

void PageRun::createSound(int code) {
    char file[32];
    if (isColour(code)) {
        std::snprintf(file, sizeof file, "music/connect_%d.wav", code);
    } else if (code == kBubble) {
        std::snprintf(file, sizeof file, "music/bubble.wav");
    } else if (code == kIce) {
        std::snprintf(file, sizeof file, "music/ice.wav");
    } else if (code == kLock) {
        std::snprintf(file, sizeof file, "music/lock.wav");
    } else {
        std::snprintf(file, sizeof file, "music/connect_6.wav");
    }
    VVPlayer::getInstance()->playEffect(file);
}

// Works in two passes: it finds the special pieces and strips their old glow, then lights those
// that have another special beside them.
void PageRun::JudgeNearBombOne() {
    const engine::Size size = levelData.getMapSize();
    TagSet specials;
    for (int column = 0; static_cast<float>(column) < size.width; ++column) {
        for (int row = 0; static_cast<float>(row) < size.height; ++row) {
            engine::Node* piece = pieceLayer->getChildByTag(ColandRowChangeTag(row, column));
            if (piece && isSpecial(codeOf(piece))) {
                // Without this a new glow would pile on the old one each turn. It takes every
                // child, so nothing else attached to a special piece outlasts the turn.
                piece->removeAllChildren();
                specials.insert(piece->getTag());
            }
        }
    }
    // A set, because a piece is found again from each neighbour in its run and must get one glow
    // only.
    TagSet touching;
    for (int tag : specials) {
        const TagSet runs = JudgeNearBombTwo(tag, tag % kTagStride, tag / kTagStride);
        touching.insert(runs.begin(), runs.end());
    }
    if (touching.size() <= 1) return;
    for (int tag : touching) {
        engine::Node* piece = pieceLayer->getChildByTag(tag);
        if (!piece) return;
        VVParticle* glow = VVParticle::create("parts/bomb_connect.plist");
        if (!glow) return;
        glow->setPosition(piece->getContentSize().width / 2, piece->getContentSize().height / 2);
        piece->addChild(glow);
    }
}

// Collects the specials in unbroken lines up, down, left and right of the cell; diagonals do not
// count. A special with no neighbour gives an empty set, not a set of one.
PageRun::TagSet PageRun::JudgeNearBombTwo(int tag, int, int) {
    TagSet run{tag};
    auto special = [this](int cell) {
        const engine::Node* piece = pieceLayer->getChildByTag(cell);
        return piece && isSpecial(codeOf(piece));
    };
    // A tag is column times kTagStride plus row, so a step of 1 moves along the column and a step
    // of kTagStride moves to the next column.
    for (int step : {-1, 1, kTagStride, -kTagStride}) {
        for (int cell = tag + step; cell >= 0 && special(cell); cell += step) run.insert(cell);
    }
    if (run.size() < 2) run.clear();
    return run;
}
