// The engine's simple audio engine: many sound effects and one background music.
//
// An interface with one process-wide installed implementation. getInstance() returns the installed one,
// or a NullAudioEngine (plays nothing, records every call) until a backend installs itself with
// setInstance(); the SDL2_mixer backend lives in engine/backend/sdl/audio/. Paths are resource paths
// (such as "music/botton.wav"); a file that cannot be loaded plays nothing and is logged by the backend.
// Volumes, gain and pan are clamped to their ranges. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

// Identifies one playing effect. 0 means "nothing plays"; ids are never reused within a run.
using AudioEffectId = unsigned;

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The installed engine; a NullAudioEngine until setInstance() installs another.
    static AudioEngine* getInstance();
    // Installs an engine (owned from now on) and destroys the previous one; null restores a fresh
    // NullAudioEngine. Whoever installs a device-backed engine calls setInstance(nullptr) at shutdown, so
    // the device closes before static destruction.
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    // [SECTION] Effects
    // pitch: playback speed factor (1 = unchanged, 2 = an octave up and twice as fast);
    // pan: -1 left .. 0 centre .. 1 right; gain: 0 .. 1, multiplied by the effects volume.
    virtual AudioEffectId playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                     float pan = 0.0f, float gain = 1.0f) = 0;
    // Unknown or finished ids are ignored.
    virtual void stopEffect(AudioEffectId id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseEffect(AudioEffectId id) = 0;
    virtual void resumeEffect(AudioEffectId id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // True while the effect is playing or paused.
    virtual bool isEffectPlaying(AudioEffectId id) const = 0;
    // Loads an effect ahead of its first play; playEffect loads on demand otherwise.
    virtual void preloadEffect(const std::string& path) = 0;
    // Stops the effect's playing instances and frees its data.
    virtual void unloadEffect(const std::string& path) = 0;
    // 0 .. 1, default 1; applies to playing effects too.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;

    // [SECTION] Background music: one at a time; playing a new one replaces the old one.
    virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    // releaseData frees the loaded music; otherwise it stays loaded for the next play of the same path.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while music plays and is not paused.
    virtual bool isBackgroundMusicPlaying() const = 0;
    // 0 .. 1, default 1.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
};

}  // namespace engine
