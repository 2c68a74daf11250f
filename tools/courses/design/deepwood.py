#!/usr/bin/env python3
"""Deepwood: writes tools/courses/src/deepwood.toml.

A deep pine forest. Forest tracks wind between walls of pines: a northern loop, a middle loop
with swinging sides, and a southern loop with two hairpins. Fallen logs lie beside the tracks,
stumps and more pines fill the woods between them, ferns and toadstools grow everywhere."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from trackdesign import Walls, fillet_path, start_at, log_beside, write_source

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "deepwood.toml")

T = "templates/course/deepwood/"
PINE = (T + "PineTree", 0.5, 6)
STUMP = (T + "Stump", 0.3, 1)
LOG = T + "Log"

# Every course drives one face of the track network, so no other track is a shortcut.
north_v = [(-18, 15), (18, 15), (22, 26), (12, 38), (-4, 33), (-16, 39), (-22, 28)]
north, _ = fillet_path(north_v, [6, 6, 6, 6, 6, 6, 6])
middle_v = [(-18, 15), (18, 15), (22, 4), (14, -5), (20, -15), (-18, -15), (-22, -5), (-14, 5)]
middle, _ = fillet_path(middle_v, [4, 6, 5, 5, 3.5, 6, 5, 5])
south_v = [(20, -15), (-18, -15), (-22, -30), (-14, -41), (-6, -26), (2, -41), (14, -41),
           (22, -30)]
south, _ = fillet_path(south_v, [6, 6, 4, 3, 2.8, 3, 4, 4])

north = start_at(north, -4, 15)
middle = start_at(middle, -18, 0)
south = start_at(south, 2, -15)

walls = Walls(seed=20)
walls.protect(north, 2.2)
walls.protect(middle, 2.1)
walls.protect(south, 1.9)
# Logs beside the tracks first (distances along each loop, side +1 left / -1 right).
for loop, clear, spots in ((north, 2.2, [(12, 1), (30, -1), (58, 1), (84, -1), (104, 1)]),
                           (middle, 2.1, [(14, 1), (40, -1), (70, 1), (96, -1), (120, 1)]),
                           (south, 1.9, [(10, -1), (48, 1), (88, -1), (112, 1)])):
    for d, side in spots:
        log_beside(walls, loop, d, side, clear, LOG)
for loop, clear in ((south, 1.9), (middle, 2.1), (north, 2.2)):
    walls.line(loop, +1, clear, [PINE, STUMP], gap=0.2)
    walls.line(loop, -1, clear, [PINE, STUMP], gap=0.2)
# The dark forest all round and between the tracks.
walls.fill((-31, -47, 31, 47), [PINE, PINE, PINE, STUMP], 900, seed=3, min_gap=0.1)

courses = [
    dict(number=20, loop=north, max_turns=15,
         about="The northern loop, anticlockwise: east along the middle track, round the wood's north edge.",
         flags=[(10, 1.2), (34, -1.2), (56, 1.0), (74, 0.0), (92, -1.2), (108, 1.2)],
         challenges=[{"time": 23.5}, {"turns": 9}, {"flags": 6}, {"time": 22, "turns": 9}, {"flags": 6, "turns": 14}]),
    dict(number=21, loop=middle, max_turns=17,
         about="The middle loop, clockwise: up the swinging west side, east along the middle track, down the east side, back along the south track.",
         flags=[(14, -1.1), (40, 1.1), (60, 0.0), (84, -1.2), (104, 1.2), (124, -1.0)],
         challenges=[{"time": 27}, {"turns": 11}, {"flags": 6}, {"time": 25.5, "turns": 11}, {"flags": 6, "turns": 14}]),
    dict(number=22, loop=south, max_turns=15,
         about="The southern loop, anticlockwise: west along the south track, down into the two hairpins, back up the east side.",
         flags=[(12, 1.0), (36, -0.9), (56, 0.8), (70, -0.8), (88, 0.9), (104, -0.9), (122, 0.9)],
         challenges=[{"time": 27}, {"turns": 10}, {"flags": 7}, {"time": 25.5, "turns": 10}, {"flags": 7, "turns": 12}]),
]

head = dict(scene="deepwood", title="Deepwood",
            about="Deepwood: a deep pine forest. Forest tracks wind between walls of pines: a "
                  "northern loop, a middle loop with swinging sides and a southern loop with two "
                  "hairpins. Fallen logs lie beside the tracks; a cut corner ends in a tree.",
            background="#2f5a26", bounds=(-32, -48, 32, 48))
grounds = [dict(points=[(-34, -50), (34, -50), (34, 50), (-34, 50)],
                sprite="courses/deepwood/ground", texture_size=2.56)]
roads = [(n, l, "courses/deepwood/track", "#5e462c")
         for n, l in (("North", north), ("Middle", middle), ("South", south))]
scatters = [dict(template=T + "Fern", name="Fern", area=(-31, -47, 31, 47), count=140, seed=8,
                 clear=2.0, gap=1.2),
            dict(template=T + "Mushroom", name="Mushroom", area=(-31, -47, 31, 47), count=45,
                 seed=9, clear=1.9, gap=1.5, scale=[0.8, 1.1])]

if __name__ == "__main__":
    write_source(OUT, head, grounds, roads, walls, scatters, courses)
