#!/usr/bin/env python3
"""Arc Rally next to two top-down/2D games from Debian (Dust Racing 2D, SuperTux), measured the
same way in one run: one virtual X screen (Xvfb 1280x1024x24, Mesa's software GL), each game
pinned to the same cores, the runs interleaved, medians reported.

  tools/perf/side-by-side.py [--build build] [--cores 2,3] [--runs 3] [--only arcrally,...] [--gpu-too]

For each game and each state (its menu, and racing / playing; for Arc Rally also a still
screen, the title once loaded):
  core-ms   CPU time of the game's process (all its threads, the GL driver's included) per
            frame of its frame loop, over a window of a few seconds
  fps       frames the GL driver presented a second (Mesa's GALLIUM_HUD fps, dumped to files);
            for Arc Rally its own count (--frame-stats in its log): on this display it draws
            without OpenGL (SDL's software renderer), and it does not present a picture that
            did not change. --gpu-too adds Arc Rally drawing through OpenGL (arcrally-gpu)
  rss       resident memory of the process (VmRSS), GL driver included (its shared libraries'
            pages too: Mesa's LLVM alone is about 55 MiB of them)
  first     seconds from launch to the first picture in the window (polled with xwd)
Arc Rally runs its game loop at 60 frames a second, so its core-ms a frame is CPU / 60; the
peers' is CPU / their presented frames (they draw every frame).

Needs: xvfb, xdotool, openbox, x11-apps (xwd), and the peers (apt-get install dustracing2d
supertux) — for measuring only, not the game's dependencies. Targets are printed beside Arc
Rally's figures: race frame <= 8 core-ms at 60 fps, a still screen <= 1 core-ms, resident
memory racing <= 100 MiB, first frame <= 0.15 s.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """utime + stime of the whole process (every thread), in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


class Display:
    """Xvfb and a window manager (so that keys reach the focused window)."""

    def __init__(self, cores):
        self.number = 90 + os.getpid() % 100
        self.env = dict(os.environ, DISPLAY=f":{self.number}")
        self.xvfb = subprocess.Popen(["taskset", "-c", cores, "Xvfb", f":{self.number}", "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            p.wait()


def window_of(pid, env):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env, capture_output=True, text=True)
    ids = out.stdout.split()
    return ids[-1] if ids else None


def has_picture(window, env):
    """Whether the window shows anything but black (xwd's header is skipped)."""
    out = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True)
    data = out.stdout
    if out.returncode != 0 or len(data) < 4096:
        return False
    body = data[len(data) // 8:]  # well past the header and the colour map
    return body.count(0) < len(body) * 0.98


class Game:
    def __init__(self, name, command, keys_to_play=(), play_command=None, loop_fps=None, still_command=None, screens=None):
        self.name = name
        self.command = command
        self.still_command = still_command  # a screen whose picture stands still, when the game has one
        self.screens = screens or {}  # further screens by state name: their commands
        self.states = ("menu", "racing") + (("still",) if still_command else ()) + tuple(self.screens)
        self.play_command = play_command or command
        self.keys_to_play = keys_to_play
        self.loop_fps = loop_fps  # frames of the game loop a second, when it does not present each one


def run_once(game, state, display, cores, seconds=4.0):
    hud = tempfile.mkdtemp(prefix="hud-")
    home = tempfile.mkdtemp(prefix="peer-home-")
    env = dict(display.env, GALLIUM_HUD="fps", GALLIUM_HUD_VISIBLE="false", GALLIUM_HUD_DUMP_DIR=hud,
               GALLIUM_HUD_PERIOD="0.25", HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
               SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    command = {"racing": game.play_command, "still": game.still_command, **game.screens}.get(state, game.command)
    started = time.monotonic()
    log = open(os.path.join(home, "log.txt"), "w")
    proc = subprocess.Popen(["taskset", "-c", cores] + command, env=env, stdout=log, stderr=log, cwd=home)
    first = float("nan")
    window = None
    while time.monotonic() - started < 20 and proc.poll() is None:
        window = window or window_of(proc.pid, env)
        if window and has_picture(window, env):
            first = time.monotonic() - started
            break
        time.sleep(0.005)
    time.sleep(3.0)
    if state == "racing" and window:
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True)
        for key in game.keys_to_play:
            if key.startswith("sleep"):
                time.sleep(float(key.split()[1]))
            else:
                subprocess.run(["xdotool", "key", "--window", window, key], env=env, capture_output=True)
        time.sleep(1.0)
    if proc.poll() is not None:
        log.close()
        with open(os.path.join(home, "log.txt")) as f:
            raise RuntimeError(f"{game.name} ({state}) ended early: {f.read()[-2000:]}")
    log.flush()
    frames_before, shown_before = count_frames(hud), frames_shown(home)
    cpu0, t0 = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(seconds)
    cpu1, t1 = cpu_seconds(proc.pid), time.monotonic()
    frames = count_frames(hud) - frames_before
    shown_after = frames_shown(home)
    rss = rss_mib(proc.pid)
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    shutil.rmtree(hud, ignore_errors=True)
    shutil.rmtree(home, ignore_errors=True)
    wall = t1 - t0
    fps = frames / wall
    if shown_before and shown_after and shown_after[1] > shown_before[1]:
        # The game's own count (--frame-stats): drawn without OpenGL, there is no HUD to count.
        fps = (shown_after[0] - shown_before[0]) / (shown_after[1] - shown_before[1])
    loop_frames = (game.loop_fps * wall) if game.loop_fps else frames
    core_ms = (cpu1 - cpu0) * 1000.0 / loop_frames if loop_frames > 0 else float("nan")
    return {"core_ms": core_ms, "fps": fps, "rss": rss, "first": first, "cpu_share": (cpu1 - cpu0) / wall}


def frames_shown(home):
    """The last "frames shown: N at S s" line of Arc Rally's log (--frame-stats): (N, S), or None."""
    try:
        with open(os.path.join(home, "log.txt")) as f:
            lines = [line for line in f if "frames shown: " in line]
    except OSError:
        return None
    if not lines:
        return None
    words = lines[-1].split("frames shown: ")[1].split()
    return int(words[0]), float(words[2])


def count_frames(hud):
    """Frames presented so far: the HUD's fps samples times its period."""
    path = os.path.join(hud, "fps")
    if not os.path.exists(path):
        return 0.0
    with open(path) as f:
        values = [float(v) for v in f.read().split() if v]
    return sum(values) * 0.25


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--cores", default="2,3")
    parser.add_argument("--xvfb-cores", default="4")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", default="")
    parser.add_argument("--screens", action="store_true",
                        help="also Arc Rally's other animated screens: course selector, championship hub, tutorial menu")
    parser.add_argument("--before", default="", help="another build of Arc Rally, measured in the same run (arcrally-before)")
    parser.add_argument("--gpu-too", action="store_true",
                        help="also Arc Rally drawing through OpenGL (--drawing gpu: Mesa's software GL here), as arcrally-gpu")
    args = parser.parse_args()

    arc = os.path.abspath(os.path.join(args.build, "arcrally"))
    data = tempfile.mkdtemp(prefix="arc-sbs-")
    arc_common = [arc, "--size", "540x960", "--data-dir", data + "/data", "--config-dir", data + "/config", "--frame-stats"]
    def screens_of(command):
        if not args.screens:
            return None
        return {state: command + ["--scene", scene] for state, scene in
                (("selector", "CourseSelector"), ("hub", "Championship"), ("tutorial", "TutorialRace"))}

    games = [
        # Arc Rally: the main menu; racing is the course's flyover (the camera moving over the
        # whole course, the race display on top), skipped into the race by Return after it ran.
        Game("arcrally", arc_common + ["--scene", "MainMenu"], play_command=arc_common + ["--course", "Palm Island 1"],
             loop_fps=60, still_command=arc_common + ["--scene", "Title"], screens=screens_of(arc_common)),
        # Dust Racing 2D: its menu; Return through "Play" and the track choice starts a race.
        Game("dustracing2d", ["/usr/games/dustrac-game"],
             keys_to_play=["Return", "sleep 1", "Return", "sleep 1", "Return", "sleep 4"]),
        # SuperTux: its title menu; playing is its first level of the first world.
        Game("supertux", ["/usr/games/supertux2", "--window", "--geometry", "800x600", "--disable-sound", "--disable-music"],
             play_command=["/usr/games/supertux2", "--window", "--geometry", "800x600", "--disable-sound", "--disable-music",
                           "/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl"],
             keys_to_play=["sleep 1", "Right"]),
    ]
    if args.gpu_too:
        gpu = arc_common + ["--drawing", "gpu"]
        games.insert(1, Game("arcrally-gpu", gpu + ["--scene", "MainMenu"], play_command=gpu + ["--course", "Palm Island 1"],
                             loop_fps=60, still_command=gpu + ["--scene", "Title"], screens=screens_of(gpu)))
    if args.before:
        before = os.path.abspath(os.path.join(args.before, "arcrally"))
        old = [before] + arc_common[1:]
        if "--frame-stats" not in subprocess.run([before, "--help"], capture_output=True, text=True).stdout:
            old.remove("--frame-stats")
        games.insert(1, Game("arcrally-before", old + ["--scene", "MainMenu"], play_command=old + ["--course", "Palm Island 1"],
                             loop_fps=60, still_command=old + ["--scene", "Title"], screens=screens_of(old)))
    if args.only:
        games = [g for g in games if g.name in args.only.split(",")]
    display = Display(args.xvfb_cores)
    results = {(g.name, s): [] for g in games for s in g.states}
    try:
        for _ in range(args.runs):
            for state in ("menu", "racing", "still", "selector", "hub", "tutorial"):
                for game in games:  # interleaved: A B C A B C ...
                    if state in game.states:
                        results[(game.name, state)].append(run_once(game, state, display, args.cores))
    finally:
        display.close()
        shutil.rmtree(data, ignore_errors=True)

    def median(name, state, key):
        values = [r[key] for r in results[(name, state)] if r[key] == r[key]]
        return statistics.median(values) if values else float("nan")

    print(f"cores {args.cores} (Xvfb on {args.xvfb_cores}), {args.runs} interleaved runs, medians")
    print(f"{'game':15} {'state':8} {'core-ms':>8} {'fps':>6} {'cpu %':>6} {'rss MiB':>8} {'first s':>8}")
    for game in games:
        for state in game.states:
            print(f"{game.name:15} {state:8} {median(game.name, state, 'core_ms'):8.2f} {median(game.name, state, 'fps'):6.1f} "
                  f"{100 * median(game.name, state, 'cpu_share'):6.1f} {median(game.name, state, 'rss'):8.1f} "
                  f"{median(game.name, state, 'first'):8.3f}")
    names = [g.name for g in games]
    if "arcrally" in names:
        arc_states = next(g.states for g in games if g.name == "arcrally")
        if "arcrally-before" in names:  # after / before, screen by screen
            for state in arc_states:
                a, b = median("arcrally", state, "core_ms"), median("arcrally-before", state, "core_ms")
                fa, fb = median("arcrally", state, "fps"), median("arcrally-before", state, "fps")
                print(f"arcrally/arcrally-before {state}: core-ms {a / b:.2f} ({b:.2f} -> {a:.2f}), "
                      f"fps {fb:.1f} -> {fa:.1f}")
        for peer in (n for n in names if n not in ("arcrally", "arcrally-before")):
            for state in ("menu", "racing"):
                a, p = median("arcrally", state, "cpu_share"), median(peer, state, "cpu_share")
                ra, rp = median("arcrally", state, "rss"), median(peer, state, "rss")
                print(f"arcrally/{peer} {state}: cpu {a / p:.2f}, rss {ra / rp:.2f}")
        print("targets: race frame <= 8 core-ms at 60 fps; still screen <= 1 core-ms; rss racing <= 100 MiB; first frame <= 0.15 s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
