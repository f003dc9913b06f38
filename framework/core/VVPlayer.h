// VVPlayer: the framework's single entry point for sound, over the engine's audio engine
// (engine::AudioEngine::getInstance(), asked at every call). Two switch functions supplied by the
// application gate it: effects play only while the sound switch is on, background music only while the
// music switch is on. Until the application sets them both switches are off and the player is silent.
//
// A per-frame check on the director's scheduler (key "__vvplayer_key", every frame, not paused) stops
// what a switch turned off: at the first frame whatever is off, later on each change from on to off.
// Turning a switch on again restarts nothing; the next play call does. getInstance() schedules the
// check whenever the director's current scheduler lacks it, so it survives a scheduler replacement.
//
// Callers pass resource paths; the game forms them as "music/%s" from a sound's file name. Names are
// GBK and reach the engine as UTF-8. Engine thread only.
#pragma once

#include <functional>

class VVPlayer {
public:
    using EnableFunc = std::function<bool()>;

    // The process-wide player; see above for the per-frame check it schedules.
    static VVPlayer* getInstance();

    // An empty function counts as a switch that is off.
    void setSoundEnableFunc(EnableFunc function);
    void setMusicEnableFunc(EnableFunc function);
    bool isSoundEnable() const;
    bool isMusicEnable() const;

    // With sound on: plays the effect (pitch 1, pan 0, gain 1) and returns its id; otherwise 0.
    unsigned playEffect(const char* file, bool loop = false);
    // With music on: plays the file as the background music; otherwise nothing.
    void playBackgroundMusic(const char* file, bool loop = true);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Stops the background music and releases its data.
    void stopBackgroundMusic();
    // stopAllEffects(), then stopBackgroundMusic().
    void stopAllMusicAndEffects();

    // The per-frame check (see above).
    void checkUpdate(float dt);

    EnableFunc soundEnableFunc = [] { return false; };    // asked before every effect; set by the application
    EnableFunc musicEnableFunc = [] { return false; };    // asked before every background music
    bool firstCheckDone = false;                          // checkUpdate has run at least once
    bool lastSoundState = false, lastMusicState = false;  // the switches as the last checkUpdate saw them

private:
    VVPlayer() = default;
    void scheduleCheck();
};
