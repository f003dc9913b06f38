/*
 * Holds the process-wide audio engine in a function-local static created on first use, with a
 * silent engine taking the place of null.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/NullAudioEngine.h"

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& installedEngine() {
    static std::unique_ptr<AudioEngine> engine = std::make_unique<NullAudioEngine>();
    return engine;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    return installedEngine().get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    // The assignment destroys the previous engine, so pointers obtained earlier from getInstance()
    // become invalid.
    installedEngine() = engine ? std::move(engine) : std::make_unique<NullAudioEngine>();
}

}  // namespace engine
