#!/usr/bin/env python3
"""Boulder Bowl: writes tools/courses/src/boulder-bowl.toml.

A round gravel bowl ringed by boulders. Dirt roads: a ring round the bowl, a cross road through
its middle, and a narrow serpentine in the south half between walls of boulders. Every road runs
between boulders, so a corner cut or a turn on the spot ends in a crash."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from trackdesign import Walls, fillet_path, start_at, write_source

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "boulder-bowl.toml")

T = "templates/course/boulder-bowl/"
BIG = (T + "BoulderBig", 0.78, 3)
MED = (T + "BoulderMedium", 0.5, 3)
MOSS = (T + "MossRock", 0.46, 2)
SMALL = (T + "BoulderSmall", 0.26, 1)
WALL = [BIG, MED, MOSS]
FINE = [MED, MOSS, SMALL]

# The loops, each a polyline with rounded corners (radius per corner). Every course drives one
# face of the road network (no road runs inside its loop), so no other road is a shortcut.
north_v = [(-23, 5), (-23, 23), (23, 23), (23, 5)]
north, _ = fillet_path(north_v, [6, 8, 8, 6])
west_v = [(-23, 5), (8, 5), (8, -13), (-12, -13), (-12, -23), (-23, -23)]
west, _ = fillet_path(west_v, [6, 3.5, 3.5, 3.5, 3.5, 7])
east_v = [(-12, -23), (23, -23), (23, -18), (18, -13), (23, -8), (23, 5), (8, 5), (8, -13),
          (-12, -13)]
east, _ = fillet_path(east_v, [3.5, 3.6, 3, 3, 3, 5, 5, 3.5, 3.5])

north = start_at(north, -6, 23)
west = start_at(west, -23, -12)
east = start_at(east, 6, -23)

walls = Walls(seed=17)
walls.protect(north, 2.2)
walls.protect(west, 2.0)
walls.protect(east, 1.9)
# The narrow loops first, so their hairpins get boulders right at the apex.
for loop, clear in ((east, 1.9), (west, 2.0)):
    walls.line(loop, +1, clear, FINE, gap=0.15)
    walls.line(loop, -1, clear, FINE, gap=0.15)
walls.line(north, +1, 2.2, WALL, gap=0.2)
walls.line(north, -1, 2.2, WALL, gap=0.2)
# The bowl's rim of huge boulders.

rim = [(35.5 * math.cos(a / 40 * 2 * math.pi), 35.5 * math.sin(a / 40 * 2 * math.pi))
       for a in range(40)]
walls.line(rim, +1, 0.0, [BIG], gap=0.0)
walls.line(rim, -1, 1.2, [BIG, MED], gap=0.2)
# Boulders fill what the roads enclose.
walls.fill((-34, -34, 34, 34), [BIG, MED, MOSS, SMALL], 140, seed=5, min_gap=0.6,
           inside=lambda x, y: math.hypot(x, y) < 33)

courses = [
    dict(number=17, loop=north, max_turns=14,
         about="The north half, clockwise: along the rim, down the east side, back across the middle.",
         flags=[(18, -1.2), (45, 1.3), (70, 0.0), (92, -1.3), (104, 1.2)],
         challenges=[{"time": 24.5}, {"turns": 8}, {"flags": 5}, {"time": 23, "turns": 8}, {"flags": 5, "turns": 13}]),
    dict(number=18, loop=west, max_turns=17,
         about="The west half, clockwise: across the middle, down the serpentine between the boulders, up the west side.",
         flags=[(12, 1.0), (34, -1.0), (52, 1.0), (70, 0.9), (86, -1.0), (100, 1.2)],
         challenges=[{"time": 21.5}, {"turns": 10}, {"flags": 6}, {"time": 20.5, "turns": 10}, {"flags": 6, "turns": 13}]),
    dict(number=19, loop=east, max_turns=16,
         about="The east half, anticlockwise: the zigzag up the east side, back across, down the serpentine.",
         flags=[(14, 1.0), (30, -0.9), (40, 0.9), (60, 0.0), (78, -0.9), (96, 0.9), (104, -1.0)],
         challenges=[{"time": 24}, {"turns": 10}, {"flags": 7}, {"time": 22.5, "turns": 10}, {"flags": 7, "turns": 14}]),
]


def main():
    head = dict(scene="boulder-bowl", title="Boulder Bowl",
                about="Boulder Bowl: a round gravel bowl ringed by boulders. Dirt roads run round the bowl, "
                      "across its middle and in a narrow serpentine through its south half, every one of them "
                      "between walls of boulders, so a cut corner ends on a rock.",
                background="#6f685e", bounds=(-40, -40, 40, 40))
    circle = [(37 * math.cos(a / 24 * 2 * math.pi), 37 * math.sin(a / 24 * 2 * math.pi))
              for a in range(24)]
    inner = [(33.5 * math.cos(a / 24 * 2 * math.pi), 33.5 * math.sin(a / 24 * 2 * math.pi))
             for a in range(24)]
    grounds = [dict(points=circle, smooth=1, color="#857d72"),
               dict(points=inner, smooth=1, sprite="courses/boulder-bowl/ground", texture_size=2.56)]
    roads = [(name, loop, "courses/boulder-bowl/track", "#7a6250")
             for name, loop in (("North", north), ("West", west), ("East", east))]
    scatters = [dict(template="templates/course/boulder-bowl/Pebbles", name="Pebbles",
                     area=(-32, -32, 32, 32), count=70, seed=11, clear=2.2, gap=1.5, scale=(0.8, 1.2))]
    write_source(OUT, head, grounds, roads, walls, scatters, courses)


if __name__ == "__main__":
    main()
