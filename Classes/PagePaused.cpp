// The pause screen (PagePaused.h).
#include "Classes/PagePaused.h"

#include "Classes/LevelExit.h"
#include "Classes/PageData.h"
#include "Classes/PageScene.h"
#include "Classes/ScreenHelpers.h"
#include "Classes/vvos/MoreApps.h"
#include "Classes/vvos/Sharing.h"
#include "Classes/vvos/Snapshot.h"

namespace {
constexpr const char* kPanel = "p12-02.png1";
}

VVScene* PagePaused::createScene() {
    return createPageScene<PagePaused>("PagePaused", &PagePaused::createScene);
}

bool PagePaused::init() {
    if (!engine::Layer::init()) return false;
    // Without a snapshot the panel simply stands alone. Added first, the snapshot stays behind the
    // panel layer.
    if (VVSprite* snapshot = vv_snapShootSprite(false)) {
        snapshot->setOpacity(kSnapshotOpacity);
        addChild(snapshot);
    }
    panelLayer_ = engine::Layer::create();
    addChild(panelLayer_);
    VVSprite* panel = VVSprite::create(kPanel);
    panelLayer_->addChild(panel, 0, kPanelTag);

    // The corner button has no tag of its own and pops the scene directly, without passing through
    // onMenuClick.
    VVMenu* resume = VVMenu::createWithImage("p12-01.png1");
    resume->setMenuCallback([](VVMenu*) { vv_scenePop(); });
    placeRelativeTo(kPanel, panel, "p12-01.png1", resume, panelLayer_);
    const auto click = [this](VVMenu* button) { onMenuClick(button); };
    // Tag and picture number run in step: tags 0 to 5 take "p12-03" to "p12-08", so tag 3, sound
    // on, gets "p12-06". Renumbering the tags would change which picture each action gets.
    for (int tag = kResumeTag; tag <= kMoreAppsTag; ++tag) {
        const std::string name = "p12-0" + std::to_string(tag + 3) + ".png1";
        VVMenu* button = VVMenu::createWithImage(name);
        button->setMenuCallback(click);
        placeRelativeTo(kPanel, panel, name.c_str(), button, panelLayer_, 0, tag);
    }
    VVMenu* soundOff = VVMenu::createWithImage("p12-06-01.png1");
    soundOff->setMenuCallback(click);
    placeRelativeTo(kPanel, panel, "p12-06-01.png1", soundOff, panelLayer_, 0, kSoundOffTag);
    // Needs both sound buttons in the panel layer, since it looks them up by tag without a null
    // test.
    showSoundSwitch();
    return true;
}

void PagePaused::showSoundSwitch() {
    // Only 1 counts as on; another value shows the off button, and the next press turns it into 1.
    const bool on = PageData::getInstance()->soundOn == 1;
    panelLayer_->getChildByTag(kSoundOnTag)->setVisible(on);
    panelLayer_->getChildByTag(kSoundOffTag)->setVisible(!on);
}

void PagePaused::onMenuClick(VVMenu* button) {
    playClick();
    PageData* data = PageData::getInstance();
    switch (button->getTag()) {
        case kResumeTag:
            vv_scenePop();
            break;
        case kRestartTag:
            // Set before leaving, so that the map finds it on arrival and reopens the level. Quit
            // leaves mapArrival as it is.
            data->mapArrival = data->arriveReplay;
            leaveLevel();
            break;
        case kQuitTag:
            leaveLevel();
            break;
        case kSoundOnTag:
        case kSoundOffTag:
            // Both buttons run the same flip, as the record and not the pressed button decides the
            // new state; the looks are refreshed from it afterwards.
            data->soundOn = data->soundOn == 1 ? 0 : 1;
            data->save();
            showSoundSwitch();
            break;
        case kShareTag:
            vv_shareScreen();
            break;
        case kMoreAppsTag:
            vv_adShowMoreApps();
            break;
        default:
            break;
    }
}
