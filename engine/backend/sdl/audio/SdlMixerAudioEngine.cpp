/*
 * Plays sound effects and one background music through SDL_mixer. create() opens the device and
 * hands its real channel count to the constructor; without a device the caller gets a silent
 * engine. playEffect() takes a path through loadEffect() and chunkFor() to a decoded, perhaps
 * resampled chunk, then through freeChannel() to a mixer channel, and records a new id for that
 * channel. Later calls turn the id back into a channel with channelOf(). Two vectors indexed by
 * channel hold ids and gains, so they must grow together with the mixer's channels.
 */
#include "engine/backend/sdl/audio/SdlMixerAudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioParameters.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr int INITIAL_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;
constexpr int OUTPUT_FREQUENCY = 44100;
constexpr int OUTPUT_BUFFER_FRAMES = 1024;

bool engineOpen = false;  // SDL_mixer has one device per process

// The resource's full path, or "" and a logged line.
std::string locate(const char* kind, const std::string& path) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) logMessage("audio: cannot load %s '%s': no such file", kind, path.c_str());
    return fullPath;
}

// Scales a unit volume to SDL_mixer's integer range, where MIX_MAX_VOLUME is 128: 0.5 becomes 64.
// Clamping comes first, so a product of gain and volume can be passed as it is.
int volumeOf(float unit) {
    return static_cast<int>(std::lround(audio::clampVolume(unit) * MIX_MAX_VOLUME));
}

// Rounds a pitch to hundredths for use as a cache key: 1.254 and 1.25 both give 125 and share one
// resampled copy.
int pitchKey(float pitch) {
    return static_cast<int>(std::lround(pitch * 100.0f));
}

// Linear-interpolation resampling of interleaved S16 frames; pitch > 1 shortens the sound.
std::vector<Sint16> resample(const Mix_Chunk& source, int channels, float pitch) {
    // Needs at least one whole frame and a pitch above zero: with no frames, frames - 1 would wrap
    // round to a huge index. chunkFor() checks the length before calling.
    std::size_t sampleCount = source.alen / sizeof(Sint16);
    std::vector<Sint16> input(sampleCount);
    std::memcpy(input.data(), source.abuf, sampleCount * sizeof(Sint16));
    std::size_t frames = sampleCount / static_cast<std::size_t>(channels);
    // 1000 frames at pitch 2 give 500, at pitch 0.5 they give 2000. The fraction is cut off, so
    // the last read position stays inside the source.
    std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    std::vector<Sint16> output(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < outFrames; ++i) {
        // At pitch 0.5, output frame 3 reads position 1.5, so first is 1, second is 2 and t is
        // 0.5: the mean of the two frames. Each channel is blended only with itself, which keeps
        // the interleaving intact.
        double position = static_cast<double>(i) * pitch;
        std::size_t first = std::min(static_cast<std::size_t>(position), frames - 1);
        // The last frame has no successor, so it is blended with itself and simply held.
        std::size_t second = std::min(first + 1, frames - 1);
        double t = position - static_cast<double>(first);
        for (int c = 0; c < channels; ++c) {
            double a = input[first * channels + c], b = input[second * channels + c];
            output[i * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    return output;
}

std::unique_ptr<AudioEngine> nullEngineBecause(const char* reason, const char* detail) {
    logMessage("audio: %s (%s); sound is off", reason, detail);
    return std::make_unique<NullAudioEngine>();
}

}  // namespace

std::unique_ptr<AudioEngine> SdlMixerAudioEngine::create() {
    if (engineOpen) return nullEngineBecause("the audio device is already open", "one engine at a time");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullEngineBecause("no audio driver", SDL_GetError());
    // A missing decoder is logged but does not stop the engine, since the other formats can still
    // play.
    int decoders = Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (!(decoders & MIX_INIT_OGG))
        logMessage("audio: no OGG decoder (%s); OGG files will not play", Mix_GetError());
    if (!(decoders & MIX_INIT_MP3))
        logMessage("audio: no MP3 decoder (%s); MP3 files will not play", Mix_GetError());
    // The sample format is fixed to S16 because pitch resampling works on it; rate and channels may vary.
    if (Mix_OpenAudioDevice(OUTPUT_FREQUENCY, AUDIO_S16SYS, 2, OUTPUT_BUFFER_FRAMES, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        // The fallback is built before the shutdown calls so that the logged error text is still
        // that of the failed open.
        auto fallback = nullEngineBecause("no audio device", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fallback;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may have been opened with other than two channels, and resampling must step by
    // the real frame width, so the granted count is read back.
    Mix_QuerySpec(&frequency, &format, &channels);
    return std::unique_ptr<AudioEngine>(new SdlMixerAudioEngine(channels));
}

SdlMixerAudioEngine::SdlMixerAudioEngine(int outputChannels) : outputChannels_(outputChannels) {
    engineOpen = true;
    // Both vectors are sized by the count SDL_mixer returns, not the one asked for, so each index
    // is a real channel. Id 0 marks a channel that has not started a sound yet.
    int channels = Mix_AllocateChannels(INITIAL_CHANNELS);
    channelEffects_.assign(static_cast<std::size_t>(channels), 0);
    channelGains_.assign(static_cast<std::size_t>(channels), 1.0f);
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    // The order matters: playback stops before the chunks and music it reads are freed, and these
    // are freed while the mixer is still open. engineOpen is cleared last, so create() cannot
    // succeed until the device is closed.
    Mix_HaltChannel(-1);
    releaseMusic();
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engineOpen = false;
}

// [SECTION] Effects

SdlMixerAudioEngine::LoadedEffect* SdlMixerAudioEngine::loadEffect(const std::string& path) {
    // A map entry keeps its address when others are added, so the returned pointer holds until
    // unloadEffect() or the destructor removes it. Failures are not cached: the next call tries
    // the file again.
    if (auto found = effects_.find(path); found != effects_.end()) return &found->second;
    std::string fullPath = locate("effect", path);
    if (fullPath.empty()) return nullptr;
    // The file is closed here rather than by SDL_mixer, which leaks it on some broken MP3 files.
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) {
        logMessage("audio: cannot load effect '%s': %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    return &effects_.emplace(path, LoadedEffect{ChunkPtr(chunk), {}}).first->second;
}

Mix_Chunk* SdlMixerAudioEngine::chunkFor(const std::string& path, float pitch) {
    LoadedEffect* effect = loadEffect(path);
    if (!effect) return nullptr;
    int key = pitchKey(pitch);
    // Pitches that round to 1.00 need no copy, and a sound shorter than one frame cannot be
    // resampled. Both use the original chunk.
    if (key == 100 || effect->original->alen < sizeof(Sint16) * static_cast<unsigned>(outputChannels_)) {
        return effect->original.get();
    }
    auto found = effect->pitched.find(key);
    if (found == effect->pitched.end()) {
        // Resampling uses the rounded key rather than the exact pitch, so the cached copy does not
        // depend on which nearby pitch was asked for first.
        PitchedChunk pitched{resample(*effect->original, outputChannels_, static_cast<float>(key) / 100.0f),
                             nullptr};
        auto bytes = static_cast<Uint32>(pitched.samples.size() * sizeof(Sint16));
        // The chunk refers to the vector's buffer without copying it. Moving the vector into the
        // map keeps that buffer in place, but resizing samples later would leave the chunk
        // pointing at freed memory.
        pitched.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pitched.samples.data()), bytes));
        // If the copy cannot be wrapped, the effect still plays, at its normal pitch, and nothing
        // is cached.
        if (!pitched.chunk) return effect->original.get();
        found = effect->pitched.emplace(key, std::move(pitched)).first;
    }
    return found->second.chunk.get();
}

int SdlMixerAudioEngine::freeChannel() {
    int count = static_cast<int>(channelEffects_.size());
    for (int channel = 0; channel < count; ++channel) {
        // SDL_mixer reports a paused channel as playing, so a paused effect keeps its channel.
        if (!Mix_Playing(channel)) return channel;
    }
    if (count >= MAX_CHANNELS) return -1;
    // With 16 busy channels this asks for 32 and returns channel 16, the first new one. Running
    // sounds are not disturbed. If the mixer grants no more than before, the result is -1.
    int grown = Mix_AllocateChannels(std::min(count * 2, MAX_CHANNELS));
    channelEffects_.resize(static_cast<std::size_t>(grown), 0);
    channelGains_.resize(static_cast<std::size_t>(grown), 1.0f);
    return grown > count ? count : -1;
}

int SdlMixerAudioEngine::channelOf(AudioEffectId id) const {
    // Unused channels hold 0, so without this test id 0, which playEffect() returns on failure,
    // would match one of them.
    if (id == 0) return -1;
    // An id stays here after its sound has ended, until the channel is reused. A result of 0 or
    // more therefore does not mean that the sound is still playing.
    auto found = std::find(channelEffects_.begin(), channelEffects_.end(), id);
    return found == channelEffects_.end() ? -1 : static_cast<int>(found - channelEffects_.begin());
}

void SdlMixerAudioEngine::applyChannelVolume(int channel) {
    // The gain is kept apart from the overall volume so that either can change alone: gain 0.5 at
    // effects volume 0.5 gives 0.25, or 32 for the mixer.
    Mix_Volume(channel, volumeOf(channelGains_[static_cast<std::size_t>(channel)] * effectsVolume_));
}

AudioEffectId SdlMixerAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                              float gain) {
    Mix_Chunk* chunk = chunkFor(path, audio::clampPitch(pitch));
    if (!chunk) return 0;
    int channel = freeChannel();
    if (channel < 0) {
        logMessage("audio: all %d channels busy; effect '%s' not played", MAX_CHANNELS, path.c_str());
        return 0;
    }
    // Volume and panning go on the idle channel before it starts, so no sample plays unadjusted.
    // SDL_mixer drops a channel's panning when its sound ends, so each play sets it again.
    channelGains_[static_cast<std::size_t>(channel)] = audio::clampVolume(gain);
    applyChannelVolume(channel);
    float balance = audio::clampPan(pan);
    // Panning only lowers the far side: balance 0.5 gives left 128 and right 255, and balance 0
    // leaves both at 255.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - balance)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + balance)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        logMessage("audio: cannot play effect '%s': %s", path.c_str(), Mix_GetError());
        return 0;
    }
    // The id is stored only after a successful start. It replaces the channel's previous id, which
    // from then on finds nothing.
    channelEffects_[static_cast<std::size_t>(channel)] = ++lastId_;
    return lastId_;
}

void SdlMixerAudioEngine::stopEffect(AudioEffectId id) {
    if (int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlMixerAudioEngine::pauseEffect(AudioEffectId id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudioEngine::resumeEffect(AudioEffectId id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void SdlMixerAudioEngine::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudioEngine::resumeAllEffects() {
    Mix_Resume(-1);
}

bool SdlMixerAudioEngine::isEffectPlaying(AudioEffectId id) const {
    int channel = channelOf(id);
    // Checks the mixer too, because the id outlives its sound. A paused effect counts as playing.
    return channel >= 0 && Mix_Playing(channel);
}

void SdlMixerAudioEngine::preloadEffect(const std::string& path) {
    loadEffect(path);
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    auto found = effects_.find(path);
    if (found == effects_.end()) return;
    // One path can own several chunks, the original and its pitched copies, and all of them are
    // about to be freed. Channels playing any of these must stop first; other effects go on.
    auto ownedByEffect = [&](const Mix_Chunk* chunk) {
        if (chunk == found->second.original.get()) return true;
        return std::any_of(found->second.pitched.begin(), found->second.pitched.end(),
                           [&](const auto& entry) { return entry.second.chunk.get() == chunk; });
    };
    for (int channel = 0; channel < static_cast<int>(channelEffects_.size()); ++channel) {
        if (Mix_Playing(channel) && ownedByEffect(Mix_GetChunk(channel))) Mix_HaltChannel(channel);
    }
    effects_.erase(found);
}

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = audio::clampVolume(volume);
    // Reaches sounds already playing as well, each with its own stored gain.
    for (int channel = 0; channel < static_cast<int>(channelEffects_.size()); ++channel)
        applyChannelVolume(channel);
}

// [SECTION] Background music

void SdlMixerAudioEngine::releaseMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
    // Clearing the path with the pointer makes the next playBackgroundMusic() load its file again.
    musicPath_.clear();
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // The same path reuses the loaded music and starts it again. A new path releases the old music
    // first, so if the new file is missing or unreadable, nothing plays afterwards.
    if (!music_ || path != musicPath_) {
        releaseMusic();
        std::string fullPath = locate("music", path);
        if (fullPath.empty()) return;
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (!music_) {
            logMessage("audio: cannot load music '%s': %s", path.c_str(), Mix_GetError());
            return;
        }
        musicPath_ = path;
    }
    Mix_VolumeMusic(volumeOf(musicVolume_));
    // SDL_mixer counts plays, not repeats: 1 plays once, -1 for ever.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logMessage("audio: cannot play music '%s': %s", path.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    // Without releaseData the music stays loaded, and playing the same path again skips the file.
    if (releaseData) releaseMusic();
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const {
    // Paused music still counts as playing for Mix_PlayingMusic, so the pause has to be tested
    // separately.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = audio::clampVolume(volume);
    Mix_VolumeMusic(volumeOf(musicVolume_));
}

}  // namespace engine
