// DesktopFullscreen: a window put over its whole display and back. SDL's desktop fullscreen asks the
// window manager for it (on X11 the EWMH state _NET_WM_STATE_FULLSCREEN); on an X server where no EWMH
// window manager runs (a bare Xvfb, a kiosk session) nobody carries the request out, yet SDL reports
// the display's size from then on: the frame is laid out and drawn for the display while the window
// keeps its old size, so the window shows only the frame's top-left corner. There the window covers
// the display itself instead: no border, moved and sized to the display's bounds.
// Depends on SDL2 and, to look for the window manager, Xlib. Main thread only.
#pragma once

struct SDL_Window;

namespace engine {

// True unless the window is on an X server that no EWMH window manager runs on (one is announced on
// the root window by _NET_SUPPORTING_WM_CHECK, naming a window that names itself).
bool windowManagerDoesFullscreen(SDL_Window* window);

// Puts the window over its display, or takes it back off (the caller then restores its windowed size
// and place).
void setDesktopFullscreen(SDL_Window* window, bool fullscreen);

}  // namespace engine
