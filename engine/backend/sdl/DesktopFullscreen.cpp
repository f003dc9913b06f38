// A window over its whole display (DesktopFullscreen.h).
#include "engine/backend/sdl/DesktopFullscreen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace engine {

namespace {

// A window named by a property may be gone (a window manager that died leaves its property behind):
// the error it raises is dropped instead of ending the program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The window a WINDOW property of `of` names, or None.
Window namedWindow(Display* display, Window of, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &left,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data) {
        named = *reinterpret_cast<Window*>(data);
    }
    if (data) XFree(data);
    return named;
}

}  // namespace

bool windowManagerDoesFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSync(display, False);
    auto* previous = XSetErrorHandler(ignoreXError);
    const Window manager = namedWindow(display, attributes.root, check);
    const bool running = manager != None && namedWindow(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
}

void setDesktopFullscreen(SDL_Window* window, bool fullscreen) {
    if (!fullscreen) {
        // Either way in: the window manager may have come or gone since.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        return;
    }
    if (windowManagerDoesFullscreen(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

}  // namespace engine
