/*
 * Logs audio commands and keeps just enough state to answer queries. Commands add an entry through
 * record, fill in the arguments they were given and update the state where a query depends on it.
 * unloadEffect also reads the log to find ids, so playEffect entries must stay in calls for as
 * long as their effects loop.
 */
#include "engine/audio/NullAudioEngine.h"

#include "engine/audio/AudioParameters.h"

namespace engine {

// The returned reference holds until the next record call, as growing the vector may move its
// entries.
AudioCall& NullAudioEngine::record(const char* operation) {
    calls.push_back(AudioCall{.operation = operation});
    return calls.back();
}

std::vector<std::string> NullAudioEngine::playedEffects() const {
    std::vector<std::string> paths;
    for (const AudioCall& call : calls) {
        if (call.operation == "playEffect") paths.push_back(call.path);
    }
    return paths;
}

AudioEffectId NullAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                          float gain) {
    AudioCall& call = record("playEffect");
    call.path = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Incremented before use, so the first id is 1 and 0 stays free to mean that nothing plays.
    call.id = ++lastId_;
    // One-shot effects never enter the set, so isEffectPlaying is false for them straight away.
    if (loop) loopingEffects_.insert(call.id);
    return call.id;
}

void NullAudioEngine::stopEffect(AudioEffectId id) {
    record("stopEffect").id = id;
    // Erasing an id that is not in the set does nothing, which covers unknown and one-shot ids.
    loopingEffects_.erase(id);
}

void NullAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    loopingEffects_.clear();
}

void NullAudioEngine::pauseEffect(AudioEffectId id) {
    // Logged without touching loopingEffects_, because a paused loop still counts as playing.
    record("pauseEffect").id = id;
}

void NullAudioEngine::resumeEffect(AudioEffectId id) {
    record("resumeEffect").id = id;
}

void NullAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
}

void NullAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
}

bool NullAudioEngine::isEffectPlaying(AudioEffectId id) const {
    return loopingEffects_.contains(id);
}

void NullAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect").path = path;
}

void NullAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect").path = path;
    // Effects are not tied to paths here, so the looping effects of this path are found through the log.
    for (const AudioCall& call : calls) {
        // Ids of one-shot or already stopped effects are matched too, and erasing them changes
        // nothing.
        if (call.operation == "playEffect" && call.path == path) loopingEffects_.erase(call.id);
    }
}

void NullAudioEngine::setEffectsVolume(float volume) {
    // The log keeps the raw value and the state the clamped one: 1.5 is logged as 1.5 but read
    // back as 1.
    record("setEffectsVolume").volume = volume;
    effectsVolume_ = audio::clampVolume(volume);
}

void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    AudioCall& call = record("playBackgroundMusic");
    call.path = path;
    call.loop = loop;
    musicPlaying_ = true;
    // Without this, new music started after a pause would be reported as not playing.
    musicPaused_ = false;
}

void NullAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic").releaseData = releaseData;
    musicPlaying_ = false;
    musicPaused_ = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing while nothing plays leaves the flag false.
    musicPaused_ = musicPlaying_;
}

void NullAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume").volume = volume;
    musicVolume_ = audio::clampVolume(volume);
}

}  // namespace engine
