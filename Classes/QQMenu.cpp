// Labels on all three states of a button (QQMenu.h).
#include "Classes/QQMenu.h"

#include "framework/vv.h"

namespace QQ {

namespace {

// A copy of the label for another state image: same font and text, and its look and place.
VVLabel* copyOf(const VVLabel* label) {
    VVLabel* copy = VVLabel::createWithBMFont(vv_utf8ToGbk(label->getBMFontFile()), label->getString());
    copy->setPositionOffset(label->getPositionOffset());
    copy->setScaleFactor(label->getScaleFactor());
    copy->setPosition(label->getPosition());
    copy->setScale(label->getScaleX(), label->getScaleY());
    copy->setColor(label->getColor());
    copy->setOpacity(label->getOpacity());
    copy->setVisible(label->isVisible());
    copy->setRotation(label->getRotation());
    copy->setSkewX(label->getSkewX());
    copy->setSkewY(label->getSkewY());
    copy->setAnchorPoint(label->getAnchorPoint());
    return copy;
}

}  // namespace

Menu* Menu::getInstance() {
    static vvboost::intrusive_ptr<Menu> instance;
    if (!instance) {
        instance = new Menu;
        instance->release();  // the static pointer holds the only reference
    }
    return instance.get();
}

void Menu::addLabel(VVLabel* label, engine::Vec2 offset) {
    if (!target || !label) return;
    const engine::Size size = target->getContentSize();
    const engine::Vec2 place = engine::Vec2(size.width / 2, size.height / 2) + offset;
    engine::RefPtr<VVLabel> keep(label);
    engine::Node* images[] = {target->getNormalNode(), target->getSelectedNode(), target->getDisabledNode()};
    for (engine::Node* image : images) {
        if (!image) continue;
        VVLabel* shown = label;
        if (image == images[0]) {
            label->removeFromParentAndCleanup(false);
        } else {
            shown = copyOf(label);
        }
        image->addChild(shown);
        shown->setPosition(place);
    }
}

void Menu::addLabel(VVLabel* label, const std::string& styleKey) {
    if (!label) return;
    const engine::Vec2 before = label->getPosition();
    label->modifyByINI(styleKey);
    const engine::Vec2 moved = label->getPosition() - before;
    label->setPosition(before);
    addLabel(label, moved);
}

}  // namespace QQ
