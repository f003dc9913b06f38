// The level screen's touch listener and per-frame update (PageRun.h). A touch counts only while input
// is open and only when it goes down on the board (its border included); its lift is the tap
// (PageRunTap.cpp). None counts once a move level's moves are used up. Every frame a move level's
// counter shows the moves left.
#include "Classes/PageData.h"
#include "Classes/PageRun.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "framework/vv.h"

void PageRun::OpenTouch() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = listener->onTouchEnded;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  boardLayer);
}

bool PageRun::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!inputOpen) return false;
    // With the moves used up, the last turn's end-of-turn test is about to end the level; input may
    // reopen just before it, and one more move would leave a level whose goals are met unwinnable.
    if (levelData.mode == "Move" && PageData::getInstance()->movesUsed >= levelData.moveLimit) return false;
    const engine::Vec2 point = boardLayer->convertToNodeSpace(touch->getLocation());
    const engine::Size size = boardLayer->getContentSize();
    return point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height;
}

void PageRun::onTouchMoved(engine::Touch*, engine::Event*) {}

void PageRun::update(float) {
    if (levelData.mode != "Move") return;
    const PageData* data = PageData::getInstance();
    engine::Node* panel = hudLayer->getChildByTag(3);
    auto* counter = panel ? dynamic_cast<VVLabel*>(panel->getChildByTag(1)) : nullptr;
    if (counter && levelData.moveLimit >= data->movesUsed) {
        counter->setString(std::to_string(levelData.moveLimit - data->movesUsed));
    }
}
