// Starting and ending the framework for a headless run (FrameworkSession.h).
#include "tools/play/FrameworkSession.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Classes/vvos/OnlineSettings.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeyValueStore.h"
#include "framework/vv.h"

namespace play {

// Brings the process-wide services up in a fixed order and takes them down again, so sessions must
// not overlap. The SDL services come first and vv_init last, once audio, paths, message hook and
// online settings are in place. StageScene then gives the director its scene at launch.
FrameworkSession::FrameworkSession(const std::string& resourceRoot, const std::string& writablePath,
                                   MessageSink onMessageBox)
    : services_(std::make_unique<engine::SdlServices>()) {
    auto audio = std::make_unique<engine::NullAudioEngine>();
    // The plain pointer is taken before ownership moves to the audio slot; afterwards the local
    // one is null.
    audio_ = audio.get();
    engine::AudioEngine::setInstance(std::move(audio));
    engine::FileUtils::getInstance().setWritablePath(writablePath);
    engine::FileUtils::getInstance().setResourceRoot(resourceRoot);
    vv_osSetMsgBoxHook(
        [sink = std::move(onMessageBox)](const std::wstring&, const std::wstring& text) { sink(text); });
    // The shipped online settings, as the game reads them (no heartbeat address: nothing is sent).
    std::vector<std::string> warnings;
    vv_onlineLoadSettings({std::filesystem::path(resourceRoot) / "online.conf"}, warnings);
    for (const std::string& warning : warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    vv_init();
}

FrameworkSession::~FrameworkSession() {
    // The director goes first and the caches follow, then the pool is drained, so objects released
    // late still find the store, the audio and the SDL services.
    engine::Director::resetInstance();
    engine::SpriteFrameCache::getInstance().setSheetLoader(nullptr);
    vv_gatePurgeCachedData();
    engine::AutoreleasePool::current().drain();
    engine::KeyValueStore::destroyInstance();
    engine::AudioEngine::setInstance(nullptr);
    vv_osSetMsgBoxHook(nullptr);
    engine::FileUtils::getInstance().setResourceRoot("");
    engine::FileUtils::getInstance().setWritablePath("");
    services_.reset();
    // Default settings replace those read from online.conf, which would otherwise carry over into
    // the next session.
    vv_onlineSettings() = VVOnlineSettings{};
}

bool StageScene::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene_.get());
    } else {
        director->runWithScene(scene_.get());
    }
    return true;
}

}  // namespace play
