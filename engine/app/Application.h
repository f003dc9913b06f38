// The application's lifecycle interface: the platform layer (the desktop window loop or the headless
// backend) calls these as the program launches and as it goes to and comes back from the background.
// The default background and foreground handlers announce the change to the rest of the program as
// custom events of the director's event dispatcher. A desktop also reports the few keys a game answers
// and the closing of its window. Main thread only.
#pragma once

namespace engine {

inline constexpr const char* EVENT_COME_TO_BACKGROUND = "event_come_to_background";
inline constexpr const char* EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";

// The keys a desktop passes on: Escape (also the system's back key), Enter (either Return key).
enum class Key { Escape, Enter };

class Application {
public:
    virtual ~Application() = default;

    // Sets up the program and runs its first scene; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    // Dispatches EVENT_COME_TO_BACKGROUND.
    virtual void applicationDidEnterBackground();
    // Dispatches EVENT_COME_TO_FOREGROUND.
    virtual void applicationWillEnterForeground();
    // A key went down (repeats of a held key are not passed on). Default: nothing.
    virtual void applicationKeyPressed(Key key);
    // The window is closing: the last chance to save; the frame loop runs no more. Default: nothing.
    virtual void applicationWillTerminate();
};

}  // namespace engine
