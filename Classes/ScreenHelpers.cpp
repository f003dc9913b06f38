// Shared pieces of the screens (ScreenHelpers.h).
#include "Classes/ScreenHelpers.h"

#include "engine/action/Actions.h"
#include "framework/vv.h"

// Makes the sounds, animations and placements that screens combine. bounce and pulse only build
// actions, which move nothing until a node runs them, and createLevelPlate returns a sprite that
// the caller still has to add to a parent.
void playSound(const char* file) {
    VVPlayer::getInstance()->playEffect(("music/" + std::string(file)).c_str());
}

void playClick() {
    playSound("botton.wav");
}

// One run lasts 0.15 + 0.5 + 0.3 = 0.95 s; the closing wait spaces the bounces when a caller
// repeats the action.
engine::ActionInterval* bounce(float scaleX, float scaleY, float easeRate) {
    return engine::Sequence::create(
        engine::ScaleTo::create(0.15f, scaleX, scaleY),
        engine::EaseIn::create(engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1.0f)), easeRate),
        engine::DelayTime::create(0.3f));
}

engine::ActionInterval* pulse(float first, float second, float seconds) {
    return engine::RepeatForever::create(engine::Sequence::create(engine::ScaleTo::create(seconds, first),
                                                                  engine::ScaleTo::create(seconds, second)));
}

void placeRelativeTo(const char* panelName, engine::Node* panel, const char* name, engine::Node* node,
                     engine::Node* parent, int z, int tag) {
    vv_gatePositionRelateTo(panelName, panel, name, node);
    parent->addChild(node, z, tag);
}

VVSprite* createLevelPlate(int level, const char* correctionKey) {
    VVSprite* plate = VVSprite::create("p2-03.png1");
    VVLabel* number = VVLabel::createWithINI("fnt64", std::to_string(level), engine::TextHAlignment::Center);
    number->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(number);
    // Comes after the centring, which would otherwise overwrite the correction.
    number->modifyByINI(correctionKey);
    // The larger bound is tested first because 100 also passes the test for 11. Level 100 gets
    // 0.7, 11 gets 0.8, and 10 keeps the label's scale despite its two digits.
    if (level >= 100) {
        number->setScale(0.7f);
    } else if (level >= 11) {
        number->setScale(0.8f);
    }
    return plate;
}
