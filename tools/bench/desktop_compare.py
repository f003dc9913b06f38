#!/usr/bin/env python3
"""Side-by-side desktop figures of tilepop builds and the two tile-clearing games Debian ships.

Each program runs in a window under one Xvfb server (software GL, the way a machine without a GPU
sees it), one after the other and round after round, so that every figure of a round is taken in
the same conditions (the machines are noisy):
  first frame  launch to the first grab of the window (xwd) whose pixels show content, seconds;
  idle CPU     share of one core the program uses with the window open and no input, once it has
               settled (a level on the board for tilepop);
  peak RSS     the process's high-water resident memory at the end of its run (VmHWM), MB.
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


def measure(command, env, idle_seconds):
    home = tempfile.mkdtemp(prefix="desktop_compare_")
    run_env = dict(env, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
                   XDG_CACHE_HOME=home + "/cache")
    started = time.monotonic()
    process = subprocess.Popen(command, env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_frame = float("nan")
    try:
        window = None
        while time.monotonic() - started < FIRST_FRAME_TIMEOUT and process.poll() is None:
            window = window or window_of(process.pid, run_env)
            if window and shows_content(window, run_env):
                first_frame = time.monotonic() - started
                break
            time.sleep(0.005)
        time.sleep(SETTLE_SECONDS)
        before, since = cpu_seconds(process.pid), time.monotonic()
        time.sleep(idle_seconds)
        idle = 100 * (cpu_seconds(process.pid) - before) / (time.monotonic() - since)
        rss = peak_rss_mb(process.pid)
    finally:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)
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
    programs = [(path, [os.path.abspath(path), "--level", str(args.level)]) for path in args.tilepop]
    programs += [("klickety", [PACKAGES["klickety"]]), ("swell-foop", [PACKAGES["swell-foop"]])]
    figures = {name: [] for name, _ in programs}
    try:
        for round_number in range(args.rounds):
            for name, command in programs:
                figures[name].append(measure(command, env, args.idle_seconds))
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
