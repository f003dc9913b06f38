// The audio engine on SDL2_mixer: effects as fully decoded chunks (WAV, OGG, MP3), one streamed
// background music.
//
// Pitch: a chunk is resampled by linear interpolation once per path and pitch (pitch rounded to 0.01)
// and cached with the original, so replays at a pitch cost nothing; a pitched copy is at most 4 times
// the original's size (pitch 0.25). Pan uses Mix_SetPanning, gain the channel volume (Mix_Volume), as
// a chunk is shared by every channel that plays it. Channels start at 16 and double on demand up to 256;
// beyond that an effect is refused with a logged line. Effect ids map to the channel they started on;
// a channel that is reused takes a new id, so stale ids never touch another sound.
// Files are found through FileUtils (resource root and search paths); failures go to the engine's log.
// Only one instance can be open at a time (SDL_mixer has one global device). Main thread only.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class SdlMixerAudioEngine final : public AudioEngine {
public:
    // Opens the audio device. Without a usable device (no driver, no sound card, another instance
    // open) it logs one line and returns a NullAudioEngine instead: no device is not an error.
    static std::unique_ptr<AudioEngine> create();
    ~SdlMixerAudioEngine() override;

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
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    // A resampled copy: the chunk points into samples and does not own them.
    struct PitchedChunk {
        std::vector<Sint16> samples;
        ChunkPtr chunk;
    };
    struct LoadedEffect {
        ChunkPtr original;
        std::map<int, PitchedChunk> pitched;  // key: pitch × 100, rounded
    };

    explicit SdlMixerAudioEngine(int outputChannels);
    LoadedEffect* loadEffect(const std::string& path);
    Mix_Chunk* chunkFor(const std::string& path, float pitch);
    int freeChannel();  // -1 when every channel is busy and no more may be added
    int channelOf(AudioEffectId id) const;
    void applyChannelVolume(int channel);
    void releaseMusic();

    int outputChannels_;  // interleaved channels of the device's S16 samples
    std::map<std::string, LoadedEffect> effects_;
    std::vector<AudioEffectId> channelEffects_;  // per mixer channel: the id last started on it
    std::vector<float> channelGains_;            // per mixer channel: that effect's gain
    AudioEffectId lastId_ = 0;
    float effectsVolume_ = 1.0f, musicVolume_ = 1.0f;
    Mix_Music* music_ = nullptr;  // owned
    std::string musicPath_;
};

}  // namespace engine
