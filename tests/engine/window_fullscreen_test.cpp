// Desktop fullscreen on an X server without a window manager (an Xvfb of its own, 1280 x 1024): a window
// that starts fullscreen really covers the screen, and what the screen shows is the whole design area
// centred with the backdrop around it (its corner markers where they belong), not the top-left corner of
// a frame laid out for a bigger window than the one shown. The windowed place is kept for the next launch.
// Skipped when Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/sdl/SdlApplication.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "scoped_environment.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace engine;

// The X client libraries SDL brings up keep a D-Bus allocation past SDL_Quit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

constexpr int kScreenW = 1280, kScreenH = 1024;
constexpr unsigned long kDesign = 0xc82828, kMarker = 0x28dc3c;  // as 0xRRGGBB
constexpr float kMarkerSide = 80;                                // design points

// The design area in red with green squares in its top-left and bottom-right corners.
class CornersApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({0xc8, 0x28, 0x28, 255}, 720, 1280));
        for (const Vec2 corner : {Vec2{0, 1280 - kMarkerSide}, Vec2{720 - kMarkerSide, 0}}) {
            LayerColor* marker = LayerColor::create({0x28, 0xdc, 0x3c, 255}, kMarkerSide, kMarkerSide);
            marker->setPosition(corner);
            scene->addChild(marker);
        }
        Director::getInstance()->runWithScene(scene);
        return true;
    }
};

// An Xvfb server on a display number it picks itself, ended with the object.
class XServer {
public:
    XServer() {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number once it takes connections.
        char number[16] = {};
        const ssize_t got = pid_ > 0 ? read(ready[0], number, sizeof number - 1) : -1;
        close(ready[0]);
        if (got > 0) display_ = ":" + std::string(number, number + got - (number[got - 1] == '\n'));
    }
    ~XServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;  // empty when the server did not start
};

// What the screen shows, looked at through a connection of the test's own.
class Screen {
public:
    explicit Screen(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~Screen() {
        if (display_) XCloseDisplay(display_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool open() const { return display_ != nullptr; }

    // The place of the top-level window with this title, if one is shown.
    std::optional<XWindowAttributes> window(const char* title) const {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned count = 0;
        std::optional<XWindowAttributes> found;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return found;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display_, children[i], &name) && name && std::string(name) == title &&
                XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = attributes;
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return found;
    }

    // The colour the screen shows at a point, as 0xRRGGBB.
    unsigned long pixel(int x, int y) const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const unsigned long value = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return value;
    }

private:
    Display* display_;
};

bool near(unsigned long a, unsigned long b) {
    for (int shift : {0, 8, 16}) {
        const int x = static_cast<int>((a >> shift) & 0xff), y = static_cast<int>((b >> shift) & 0xff);
        if (x - y > 8 || y - x > 8) return false;
    }
    return true;
}

TEST(WindowFullscreen, WithoutAWindowManagerTheWindowCoversTheScreenAndShowsTheWholeDesign) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    ScopedEnvironment display("DISPLAY", server.display());
    ScopedEnvironment driver("SDL_VIDEODRIVER", std::string("x11"));
    Screen screen(server.display());
    ASSERT_TRUE(screen.open());

    SdlAppConfig config;
    config.title = "fullscreen-test";
    config.width = 300;
    config.height = 400;
    config.designSize = {720, 1280};
    config.windowRenderer = WindowRenderer::Software;
    config.fullscreen = true;
    // Looks at the screen until the window covers it, then reads what it shows once a few frames have
    // been drawn there (at most 5 s).
    struct Shown {
        unsigned long topLeftMarker, bottomRightMarker, centre, backdrop;
    };
    std::optional<XWindowAttributes> place;
    std::optional<Shown> shown;
    unsigned coveredAt = 0;
    config.beforeFrame = [&](unsigned framesRun) {
        place = screen.window(config.title.c_str());
        const bool covers =
            place && place->x == 0 && place->y == 0 && place->width == kScreenW && place->height == kScreenH;
        if (covers && coveredAt == 0) coveredAt = framesRun;
        if (coveredAt == 0 || framesRun < coveredAt + 10) return framesRun < 300;
        // 720 x 1280 design points on the 1280 x 1024 screen: scale 0.8, 576 pixels wide from x 352; the
        // markers are 64 pixels square.
        shown = Shown{screen.pixel(352 + 32, 32), screen.pixel(928 - 32, kScreenH - 32),
                      screen.pixel(kScreenW / 2, kScreenH / 2), screen.pixel(176, kScreenH / 2)};
        return false;
    };
    CornersApp app;
    SdlApplication loop(config);
    ASSERT_EQ(loop.run(app), SdlApplication::Result::Finished);
    ASSERT_TRUE(place.has_value()) << "no window was shown";
    ASSERT_TRUE(shown.has_value()) << "the window stayed " << place->width << " x " << place->height << " at "
                                   << place->x << ", " << place->y;
    EXPECT_TRUE(near(shown->topLeftMarker, kMarker)) << std::hex << shown->topLeftMarker;
    EXPECT_TRUE(near(shown->bottomRightMarker, kMarker)) << std::hex << shown->bottomRightMarker;
    EXPECT_TRUE(near(shown->centre, kDesign)) << std::hex << shown->centre;
    // Beside the design: the dimmed backdrop, darker than the design but not black.
    EXPECT_LT((shown->backdrop >> 16) & 0xff, (kDesign >> 16) / 2) << std::hex << shown->backdrop;
    EXPECT_NE(shown->backdrop, 0u);

    // The place to come back to, and fullscreen, are kept for the next launch.
    ASSERT_TRUE(loop.getWindowState().has_value());
    EXPECT_TRUE(loop.getWindowState()->fullscreen);
    EXPECT_EQ(loop.getWindowState()->width, 300);
    EXPECT_EQ(loop.getWindowState()->height, 400);
    Director::resetInstance();
}

}  // namespace
