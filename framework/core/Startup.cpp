#include "framework/core/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Version.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/input/EventDispatcher.h"
#include "framework/core/IniCache.h"
#include "framework/core/Version.h"
#include "framework/util/GateDesignSize.h"
#include "framework/util/GateResourceList.h"
#include "framework/util/GateSheets.h"
#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"

namespace {

bool g_inited = false;

struct OnlineServices {
    std::function<void()> sendHeartBeat, foregroundAdSlot;
};
OnlineServices& onlineServices() {
    static OnlineServices services;
    return services;
}

// The engine build this framework version belongs to.
constexpr const char* kEngineBuild = ENGINE_VERSION_TEXT;

// The list of exit functions; the scheduler's copy of a paused callback holds the only reference, so
// the list runs when that scheduler is destroyed.
class __VVHookClass : public engine::Ref {
public:
    static __VVHookClass* instance;
    std::vector<std::function<void()>> functions;

    ~__VVHookClass() override {
        instance = nullptr;
        for (auto& function : functions) function();
    }
};
__VVHookClass* __VVHookClass::instance = nullptr;

// The C library formats two GBK characters and a number like any other bytes.
void checkTextFormatting() {
    const char gbk[] = "\xD6\xD0\xCE\xC4";  // "中文"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%d%s", gbk, 100, "_OK");
    if (std::strlen(buffer) != 10 || std::memcmp(buffer,
                                                 "\xD6\xD0\xCE\xC4"
                                                 "100_OK",
                                                 10) != 0) {
        vv_msgBox("Invalid NDK", "Need A NDK with CJK Support.");
    }
}

void installScheduler() {
    engine::Director* director = engine::Director::getInstance();
    auto* scheduler = new MyScheduler;
    director->setScheduler(scheduler);
    scheduler->release();  // the director holds it
    engine::ActionManager* actions = director->getActionManager();
    scheduler->scheduleUpdate(actions, engine::Scheduler::PRIORITY_SYSTEM, false,
                              [actions](float dt) { actions->update(dt); });
}

void installLifecycleHooks() {
    vv_hookAtEnterBackground([] {
        engine::Director::getInstance()->pause();
        engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    });
    vv_hookAtEnterForeground([] {
        engine::Director::getInstance()->resume();
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
        if (onlineServices().foregroundAdSlot) onlineServices().foregroundAdSlot();
    });
}

}  // namespace

void MyScheduler::update(float dt) {
    engine::Scheduler::update(dt > kLongestFrame ? kNormalFrame : dt);
}

void vv_init() {
    if (g_inited) return;
    checkTextFormatting();
    vv_gateInstallLoaders();
    engine::AudioEngine::getInstance()->playEffect("nothing2play.wav", false, 1.0f, 0.0f, 1.0f);
    __VVLOG2("V%d.%03d\n", VV_VERSION_MAJOR, VV_VERSION_MINOR);
    // Multi-touch needs no switch: the engine delivers one touch at a time.
    g_inited = true;

    if (std::strcmp(engine::engineVersionText(), kEngineBuild) != 0) {
        // GBK title "换库需要换全", text "引擎目录没有替换，没有与框架库相匹配的版本"
        vv_msgBox("\xBB\xBB\xBF\xE2\xD0\xE8\xD2\xAA\xBB\xBB\xC8\xAB",
                  "\xD2\xFD\xC7\xE6\xC4\xBF\xC2\xBC\xC3\xBB\xD3\xD0\xCC\xE6\xBB\xBB\xA3\xAC\xC3\xBB\xD3\xD0"
                  "\xD3\xEB\xBF\xF2\xBC\xDC\xBF\xE2\xCF\xE0\xC6\xA5\xC5\xE4\xB5\xC4\xB0\xE6\xB1\xBE");
        std::exit(0);
    }

    vv_gateScanResources();
    installScheduler();
    // Textures keep their images' RGBA 8888 pixels: the engine has no smaller format to default to.
    installLifecycleHooks();
    engine::Director* director = engine::Director::getInstance();
    if (!director->getView()) {
        engine::Size design = vv_gateDesignSize();
        director->setView(engine::View::create("My Game", design));
    }
    vv_dsAutoSet();
    vv_iniInit(vv_fileEnumResource);
    if (onlineServices().sendHeartBeat) onlineServices().sendHeartBeat();
}

void vv_initSetOnlineServices(std::function<void()> sendHeartBeat, std::function<void()> foregroundAdSlot) {
    onlineServices() = {std::move(sendHeartBeat), std::move(foregroundAdSlot)};
}

bool vv_isInited() {
    return g_inited;
}

void vv_hookAtEnterBackground(std::function<void()> function) {
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::EVENT_COME_TO_BACKGROUND,
        [function = std::move(function)](engine::EventCustom*) { function(); });
}

void vv_hookAtEnterForeground(std::function<void()> function) {
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::EVENT_COME_TO_FOREGROUND,
        [function = std::move(function)](engine::EventCustom*) { function(); });
}

void vv_hookAtExit(std::function<void()> function) {
    if (!__VVHookClass::instance) {
        auto* hooks = new __VVHookClass;
        __VVHookClass::instance = hooks;
        engine::RefPtr<__VVHookClass> held(hooks);
        hooks->release();  // the scheduler's callback below keeps the only reference
        engine::Director::getInstance()->getScheduler()->schedule([held](float) {}, hooks, 1.0f, true,
                                                                  "__VVHookClass");
    }
    __VVHookClass::instance->functions.push_back(std::move(function));
}

void vv_InitedAssert() {}
void vv_win32SetCBCanShow(bool) {}
void vv_win32SetAdmobCanShow(bool) {}
