// Labels on the three states of a button (QQMenu.h).
#include "Classes/QQMenu.h"

#include "framework/vv.h"

namespace QQ {

namespace {

// A copy of label in the same font, with the same text, corrections and looks.
VVLabel* copyOf(VVLabel* label) {
    VVLabel* copy = VVLabel::createWithBMFont(vv_utf8ToGbk(label->getBMFontFile()), label->getString(),
                                              engine::TextHAlignment::Left, 0, label->getImageOffset());
    copy->setPositionOffset(label->getPositionOffset());
    copy->setScaleFactor(label->getScaleFactor());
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
        auto* created = new Menu;
        instance = created;
        created->release();  // the static pointer holds the only reference
    }
    return instance.get();
}

void Menu::addLabel(VVLabel* label, engine::Vec2 offset) {
    if (!target || !label) return;
    engine::RefPtr<VVLabel> kept(label);  // alive while it changes parent
    label->removeFromParentAndCleanup(false);
    const engine::Size size = target->getContentSize();
    const engine::Vec2 spot(size.width / 2 + offset.x, size.height / 2 + offset.y);
    engine::Node* images[] = {target->getNormalNode(), target->getSelectedNode(), target->getDisabledNode()};
    for (std::size_t i = 0; i < std::size(images); ++i) {
        if (!images[i]) continue;
        VVLabel* shown = i == 0 ? label : copyOf(label);
        shown->setPosition(spot);
        images[i]->addChild(shown);
    }
}

void Menu::addLabel(VVLabel* label, const std::string& styleKey) {
    if (!label) return;
    const engine::Vec2 before = label->getPosition();
    label->modifyByINI(styleKey);
    addLabel(label, label->getPosition() - before);
}

}  // namespace QQ
