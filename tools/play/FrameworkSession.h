// FrameworkSession: the framework started in this process for a headless run (tests, the bot, the level
// tool): the SDL image codec for the sheets, null audio, a writable folder for the player record, the
// built resource folder, message boxes handed to a sink instead of shown, then vv_init. Its end tears
// all of that down again, so that the next session starts clean. One at a time: the services are
// process-wide. StageScene puts a scene on stage at the first frame of a HeadlessApplication.
// Depends on the framework, the engine and its SDL services. Engine thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class NullAudioEngine;
class SdlServices;
}  // namespace engine

namespace play {

class FrameworkSession {
public:
    using MessageSink = std::function<void(const std::wstring& text)>;

    FrameworkSession(const std::string& resourceRoot, const std::string& writablePath,
                     MessageSink onMessageBox);
    ~FrameworkSession();
    FrameworkSession(const FrameworkSession&) = delete;
    FrameworkSession& operator=(const FrameworkSession&) = delete;

    // The null audio engine installed for the session (its call log).
    engine::NullAudioEngine& audio() const { return *audio_; }

private:
    std::unique_ptr<engine::SdlServices> services_;
    engine::NullAudioEngine* audio_ = nullptr;  // owned by the audio engine slot
};

// Puts a scene on stage when launched: run when nothing runs yet, replace otherwise.
class StageScene : public engine::Application {
public:
    explicit StageScene(engine::Scene* scene) : scene_(scene) {}
    bool applicationDidFinishLaunching() override;

private:
    engine::RefPtr<engine::Scene> scene_;
};

}  // namespace play
