#!/usr/bin/env python3
"""How long one `arcrally replay` process takes to start, for one or more builds side by side.

    tools/perf/replay-start.py [--runs 40] [--cpu 2] REPLAY GAME [GAME ...]

Every figure is a whole process pinned to one core, the builds' runs interleaved in a new random
order each round so that they share the machine's drift and none gains from its place in the
order; medians of --runs runs. For each GAME (a path to `arcrally`):

  version   `GAME --version`: loading the program and its libraries, nothing else
  one       `GAME replay REPLAY`
  two       `GAME replay REPLAY REPLAY`
  start     2 x one - two: what a process costs before and after its races, i.e. the whole
            process less what one more race of the same file adds in the same process

each as wall-clock milliseconds and as CPU milliseconds (user + system of the process).
"""
import argparse
import os
import random
import statistics
import sys
import time


def run(argv):
    """Wall and CPU milliseconds of one run of argv, its output thrown away."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        begin = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[
            (os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
        _, status, usage = os.wait4(pid, 0)
        wall = (time.perf_counter() - begin) * 1000
    finally:
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"replay-start: {' '.join(argv)} failed ({os.waitstatus_to_exitcode(status)})")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--cpu", type=int, default=2, help="the one core every run is pinned to")
    parser.add_argument("--seed", type=int, default=1, help="of the runs' random order")
    parser.add_argument("replay")
    parser.add_argument("games", nargs="+")
    args = parser.parse_args()
    os.sched_setaffinity(0, {args.cpu})
    games = [os.path.abspath(g) for g in args.games]
    replay = os.path.abspath(args.replay)
    commands = {
        "version": lambda g: [g, "--version"],
        "one": lambda g: [g, "replay", replay],
        "two": lambda g: [g, "replay", replay, replay],
    }
    samples = {(g, c): [] for g in games for c in commands}
    for g in games:  # a warm-up of each, not counted
        for make in commands.values():
            run(make(g))
    # Each round runs every (command, build) pair once, in a new random order: a run's time
    # depends on what ran just before it on the core (a replay after a `--version` is faster than
    # one after a replay), and a fixed order would hand that to whichever build comes first.
    order = [(c, g) for c in commands for g in games]
    shuffle = random.Random(args.seed)
    for _ in range(args.runs):
        shuffle.shuffle(order)
        for make_name, g in order:
            samples[(g, make_name)].append(run(commands[make_name](g)))

    def median(g, c, i):
        return statistics.median(s[i] for s in samples[(g, c)])

    print(f"{os.path.basename(replay)}, {args.runs} runs each, pinned to core {args.cpu}; medians in ms (wall / cpu)")
    print(f"{'game':<48} {'version':>13} {'one':>13} {'two':>13} {'start':>13}")
    for g in games:
        cells = []
        for c in commands:
            cells.append(f"{median(g, c, 0):6.2f}/{median(g, c, 1):6.2f}")
        start = [2 * median(g, "one", i) - median(g, "two", i) for i in (0, 1)]
        cells.append(f"{start[0]:6.2f}/{start[1]:6.2f}")
        name = g if len(g) <= 48 else "..." + g[-45:]
        print(f"{name:<48} " + " ".join(f"{c:>13}" for c in cells))


if __name__ == "__main__":
    main()
