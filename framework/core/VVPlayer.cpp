// The audio player; see VVPlayer.h.
#include "framework/core/VVPlayer.h"

#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/time/Scheduler.h"
#include "framework/util/TextEncoding.h"

namespace {

constexpr const char* kCheckKey = "__vvplayer_key";

engine::AudioEngine& audio() {
    return *engine::AudioEngine::getInstance();
}

bool ask(const VVPlayer::EnableFunc& function) {
    return function && function();
}

}  // namespace

VVPlayer* VVPlayer::getInstance() {
    static VVPlayer player;
    player.scheduleCheck();
    return &player;
}

void VVPlayer::scheduleCheck() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (scheduler->isScheduled(kCheckKey, this)) return;
    scheduler->schedule([this](float dt) { checkUpdate(dt); }, this, 0, false, kCheckKey);
}

void VVPlayer::setSoundEnableFunc(EnableFunc function) {
    soundEnableFunc = std::move(function);
}

void VVPlayer::setMusicEnableFunc(EnableFunc function) {
    musicEnableFunc = std::move(function);
}

bool VVPlayer::isSoundEnable() const {
    return ask(soundEnableFunc);
}

bool VVPlayer::isMusicEnable() const {
    return ask(musicEnableFunc);
}

unsigned VVPlayer::playEffect(const char* file, bool loop) {
    if (file == nullptr || !isSoundEnable()) return 0;
    return audio().playEffect(vv_gbkToUtf8(file), loop, 1.0f, 0.0f, 1.0f);
}

void VVPlayer::playBackgroundMusic(const char* file, bool loop) {
    if (file == nullptr || !isMusicEnable()) return;
    audio().playBackgroundMusic(vv_gbkToUtf8(file), loop);
}

void VVPlayer::stopEffect(unsigned id) {
    audio().stopEffect(id);
}

void VVPlayer::stopAllEffects() {
    audio().stopAllEffects();
}

void VVPlayer::stopBackgroundMusic() {
    audio().stopBackgroundMusic(true);
}

void VVPlayer::stopAllMusicAndEffects() {
    stopAllEffects();
    stopBackgroundMusic();
}

void VVPlayer::checkUpdate(float /*dt*/) {
    const bool sound = isSoundEnable();
    const bool music = isMusicEnable();
    // The first frame stops whatever is off, even though no change was seen.
    const bool soundWasOn = firstCheckDone ? lastSoundState : true;
    const bool musicWasOn = firstCheckDone ? lastMusicState : true;
    firstCheckDone = true;
    if (!sound && soundWasOn) stopAllEffects();
    if (!music && musicWasOn) stopBackgroundMusic();
    lastSoundState = sound;
    lastMusicState = music;
}
