// An audio engine that plays nothing and records every call with its arguments, for headless runs and
// for tests that check which sounds were asked for. It keeps the state a caller can query: looping
// effects play until stopped (one-shot effects count as finished at once, as no time passes here), the
// background music plays until stopped, volumes are kept (clamped). Main thread only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// One recorded call. Fields a call does not take keep their defaults.
struct AudioCall {
    std::string operation;  // the AudioEngine member called, e.g. "playEffect", "stopBackgroundMusic"
    std::string path;       // playEffect, preloadEffect, unloadEffect, playBackgroundMusic
    bool loop = false;      // playEffect, playBackgroundMusic
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;  // playEffect, as passed (not clamped)
    float volume = 0.0f;                          // setEffectsVolume, setBackgroundMusicVolume, as passed
    bool releaseData = false;                     // stopBackgroundMusic
    AudioEffectId id = 0;  // returned by playEffect; passed to stopEffect, pauseEffect, resumeEffect
};

class NullAudioEngine : public AudioEngine {
public:
    // Every call in order, queries excluded.
    std::vector<AudioCall> calls;

    // The paths of all playEffect calls, in order.
    std::vector<std::string> playedEffects() const;

    AudioEffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(AudioEffectId id) override;
    void stopAllEffects() override;
    void pauseEffect(AudioEffectId id) override;
    void resumeEffect(AudioEffectId id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(AudioEffectId id) const override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

private:
    AudioCall& record(const char* operation);

    AudioEffectId lastId_ = 0;
    std::set<AudioEffectId> loopingEffects_;  // playing or paused
    float effectsVolume_ = 1.0f, musicVolume_ = 1.0f;
    bool musicPlaying_ = false, musicPaused_ = false;
};

}  // namespace engine
