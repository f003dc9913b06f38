// The application's lifecycle interface: the platform layer (the desktop window loop or the headless
// backend) calls these as the program launches and as it goes to and comes back from the background.
// The default background and foreground handlers announce the change to the rest of the program as
// custom events of the director's event dispatcher. Main thread only.
#pragma once

namespace engine {

inline constexpr const char* EVENT_COME_TO_BACKGROUND = "event_come_to_background";
inline constexpr const char* EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";

class Application {
public:
    virtual ~Application() = default;

    // Sets up the program and runs its first scene; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    // Dispatches EVENT_COME_TO_BACKGROUND.
    virtual void applicationDidEnterBackground();
    // Dispatches EVENT_COME_TO_FOREGROUND.
    virtual void applicationWillEnterForeground();
};

}  // namespace engine
