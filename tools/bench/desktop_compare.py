#!/usr/bin/env python3
"""Side-by-side desktop figures of tilepop builds and the two tile-clearing games Debian ships.

Each program runs in a window under one Xvfb server (software GL, the way a machine without a GPU
sees it), one after the other and round after round, so that every figure of a round is taken in
the same conditions (the machines are noisy):
  first frame  launch to the first grab of the window (xwd) whose pixels show content, seconds; tilepop
               is started as a player starts it (it opens on its main menu);
  idle CPU     share of one core the program uses with the window open and no input, once it has
               settled (tilepop started on a level, --level);
  peak RSS     the process's high-water resident memory (VmHWM), MB: for tilepop after a tour from its
               main menu (Enter to the tips and on to the level map, the whole map scrolled with the
               wheel both ways, level 1's button and Enter on its booster selection, a few seconds of
               the level); for the peers at the end of their idle run.
Medians of the rounds are printed, with the ratio of tilepop's first frame to the faster peer's.
No figure passes or fails anything.

The peers (packages klickety, swell-foop) and the X tools (xvfb, x11-apps for xwd, xdotool, dbus)
are installed with apt-get when missing; they are measuring tools, never build or CI dependencies.
The peers get a session bus that is up before they start, and every program a fresh home folder.

    tools/bench/desktop_compare.py [--rounds N] [--idle-seconds S] [--level N] TILEPOP [TILEPOP...]

TILEPOP: paths of tilepop binaries (a release build: build/release/app/desktop/tilepop), labelled by
their path; give an older build too to compare before and after.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PACKAGES = {"klickety": "/usr/games/klickety", "swell-foop": "/usr/games/swell-foop",
            "xvfb": "/usr/bin/Xvfb", "x11-apps": "/usr/bin/xwd", "xdotool": "/usr/bin/xdotool",
            "dbus": "/usr/bin/dbus-daemon"}
SCREEN = "1280x1024x24"
FIRST_FRAME_TIMEOUT = 30.0
SETTLE_SECONDS = 6.0  # a level's opening (pieces falling in) is over by then
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def ensure_packages():
    missing = [package for package, path in PACKAGES.items() if not os.path.exists(path)]
    if not missing:
        return
    print("installing " + " ".join(missing), file=sys.stderr)
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq"] + missing, check=True, env=env,
                   stdout=subprocess.DEVNULL)


def start_display():
    for number in range(90, 200):
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                return server, ":%d" % number
            time.sleep(0.05)
        server.kill()
    sys.exit("no free display for Xvfb")


def start_session_bus(env):
    out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                         capture_output=True, text=True, env=env, check=True).stdout.split()
    return out[0], int(out[1])


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def peak_rss_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def window_of(pid, env):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                           text=True, env=env).stdout.split()
    return found[-1] if found else None


def shows_content(window, env):
    """True when a grab of the window has more than a handful of colours (not a blank or cleared window)."""
    grab = subprocess.run(["xwd", "-silent", "-id", window], capture_output=True, env=env).stdout
    if len(grab) < 100:
        return False
    header = int.from_bytes(grab[0:4], "big")
    colours = int.from_bytes(grab[76:80], "big")
    pixels = grab[header + 12 * colours:]
    step = max(4, (len(pixels) // 4 // 4000) * 4)
    return len({pixels[i:i + 4] for i in range(0, len(pixels) - 3, step)}) > 8


MAP_WHEEL_STEPS = 60  # each drags the map 120 design points: more than its whole height of 6010
TOUR_PAUSE = 1.5      # seconds for a screen change (a transition) to finish
LEVEL_ONE_BUTTON = ("112", "616")  # in the window of 450 x 800 a fresh settings file gives


class Run:
    """One program started in a fresh home folder, ended (and its folder removed) on leaving."""

    def __init__(self, command, env):
        self.home = tempfile.mkdtemp(prefix="desktop_compare_")
        self.env = dict(env, HOME=self.home, XDG_DATA_HOME=self.home + "/data",
                        XDG_CONFIG_HOME=self.home + "/config", XDG_CACHE_HOME=self.home + "/cache")
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    def first_frame(self):
        """Seconds from the launch to the first grab that shows content (nan when none came)."""
        while time.monotonic() - self.started < FIRST_FRAME_TIMEOUT and self.process.poll() is None:
            self.window = self.window or window_of(self.process.pid, self.env)
            if self.window and shows_content(self.window, self.env):
                return time.monotonic() - self.started
            time.sleep(0.005)
        return float("nan")

    def idle_cpu(self, seconds):
        time.sleep(SETTLE_SECONDS)
        before, since = cpu_seconds(self.process.pid), time.monotonic()
        time.sleep(seconds)
        return 100 * (cpu_seconds(self.process.pid) - before) / (time.monotonic() - since)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def tour(self):
        """Main menu, tips, the whole level map both ways, level 1's booster selection, level 1."""
        window = self.window
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("mousemove", "--window", window, "225", "400")
        for _ in range(2):  # main menu -> tips -> map
            self.xdotool("key", "Return")
            time.sleep(TOUR_PAUSE)
        for button in ("4", "5"):
            self.xdotool("click", "--repeat", str(MAP_WHEEL_STEPS), "--delay", "30", button)
            time.sleep(TOUR_PAUSE)
        # The map opens on the current level (1 for a fresh record) at the bottom, where the wheel left
        # it: its button, then Enter on the booster selection.
        self.xdotool("mousemove", "--window", window, *LEVEL_ONE_BUTTON)
        self.xdotool("click", "1")
        time.sleep(TOUR_PAUSE)
        self.xdotool("key", "Return")
        time.sleep(TOUR_PAUSE)
        time.sleep(SETTLE_SECONDS)


def measure_tilepop(path, env, idle_seconds, level):
    with Run([path], env) as run:
        first_frame = run.first_frame()
        if run.window:
            run.tour()
        rss = peak_rss_mb(run.process.pid)
    with Run([path, "--level", str(level)], env) as run:
        run.first_frame()
        idle = run.idle_cpu(idle_seconds)
    return first_frame, idle, rss


def measure_peer(command, env, idle_seconds):
    with Run(command, env) as run:
        first_frame = run.first_frame()
        idle = run.idle_cpu(idle_seconds)
        rss = peak_rss_mb(run.process.pid)
    return first_frame, idle, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("tilepop", nargs="+", help="tilepop binaries to measure")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--level", type=int, default=20)
    args = parser.parse_args()
    ensure_packages()

    server, display = start_display()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    bus, bus_pid = start_session_bus(env)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus
    peers = [("klickety", [PACKAGES["klickety"]]), ("swell-foop", [PACKAGES["swell-foop"]])]
    programs = [(path, None) for path in args.tilepop] + peers
    figures = {name: [] for name, _ in programs}
    try:
        for round_number in range(args.rounds):
            for name, command in programs:
                if command is None:
                    figures[name].append(measure_tilepop(os.path.abspath(name), env, args.idle_seconds,
                                                         args.level))
                else:
                    figures[name].append(measure_peer(command, env, args.idle_seconds))
                print("round %d %s: first frame %.3f s, idle %.1f %%, peak %.0f MB" %
                      ((round_number + 1, name) + figures[name][-1]), file=sys.stderr)
    finally:
        os.kill(bus_pid, 15)
        server.terminate()

    def median(name, index):
        values = [f[index] for f in figures[name] if f[index] == f[index]]
        return statistics.median(values) if values else float("nan")

    print("| program | first frame (s) | idle CPU (% of a core) | peak RSS (MB) |")
    print("| --- | --- | --- | --- |")
    for name, _ in programs:
        print("| %s | %.3f | %.1f | %.0f |" % (name, median(name, 0), median(name, 1), median(name, 2)))
    faster_peer = min(median("klickety", 0), median("swell-foop", 0))
    for path in args.tilepop:
        print("%s: first frame / faster peer's = %.2f" % (path, median(path, 0) / faster_peer))


if __name__ == "__main__":
    main()
