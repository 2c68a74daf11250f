#!/usr/bin/env python3
"""Misty Mountains: writes tools/courses/src/misty-mountains.toml.

A mountain pass in the mist. Gravel roads run between walls of grey rock and snowy firs: a wide
loop round the snow-capped summit, a middle loop whose east side swings in an S, and a southern
loop that climbs a switchback of hairpins. Snow drifts lie by the roads, mist drifts over all."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from trackdesign import Walls, fillet_path, start_at, write_source

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "misty-mountains.toml")

T = "templates/course/misty-mountains/"
ROCK = (T + "MountainRock", 0.66, 3)
FIR = (T + "FirTree", 0.42, 3)

# Every course drives one face of the road network, so no other road is a shortcut.
upper_v = [(-20, 14), (20, 14), (24, 30), (12, 44), (-10, 44), (-22, 32)]
upper, _ = fillet_path(upper_v, [6, 6, 7, 7, 7, 7])
middle_v = [(-20, 14), (20, 14), (24, 6), (14, 0), (24, -6), (18, -14), (-20, -14), (-24, 0)]
middle, _ = fillet_path(middle_v, [5, 4, 3.5, 3.5, 3.5, 4, 5, 6])
lower_v = [(18, -14), (-20, -14), (-24, -30), (-16, -44), (8, -44), (22, -40), (10, -33),
           (22, -26)]
lower, _ = fillet_path(lower_v, [4, 5, 5, 5, 4, 3, 3, 3])

upper = start_at(upper, 0, 14)
middle = start_at(middle, -22, -7)
lower = start_at(lower, 0, -14)

walls = Walls(seed=26)
walls.protect(upper, 2.2)
walls.protect(middle, 2.0)
walls.protect(lower, 1.85)
for loop, clear in ((lower, 1.85), (middle, 2.0), (upper, 2.2)):
    walls.line(loop, +1, clear, [ROCK, FIR], gap=0.2)
    walls.line(loop, -1, clear, [ROCK, FIR], gap=0.2)
walls.fill((-31, -49, 31, 49), [ROCK, FIR, FIR], 420, seed=6, min_gap=0.3)

courses = [
    dict(number=26, loop=upper, max_turns=13,
         about="Round the summit, anticlockwise: east along the pass road, up the east flank, over the snowy top.",
         flags=[(12, 1.2), (36, -1.2), (58, 1.1), (80, -1.2), (100, 1.2), (116, 0.0)],
         challenges=[{"time": 27}, {"turns": 9}, {"flags": 6}, {"time": 25.5, "turns": 9}, {"flags": 6, "turns": 12}]),
    dict(number=27, loop=middle, max_turns=13,
         about="The middle loop, clockwise: up the west side, east along the pass road, through the S down the east side, back west.",
         flags=[(10, 1.0), (32, -1.0), (56, 1.0), (68, -1.0), (80, 0.9), (104, -1.0), (124, 0.0)],
         challenges=[{"time": 29}, {"turns": 10}, {"flags": 7}, {"time": 27.5, "turns": 10}, {"flags": 7, "turns": 12}]),
    dict(number=28, loop=lower, max_turns=16,
         about="The switchbacks, anticlockwise: west along the lower road, down the west side, along the valley floor, up the hairpins.",
         flags=[(12, -0.9), (34, 0.9), (56, -0.9), (76, 0.8), (90, -0.8), (104, 0.8), (116, -0.8)],
         challenges=[{"time": 28.5}, {"turns": 11}, {"flags": 7}, {"time": 27, "turns": 11}, {"flags": 7, "turns": 15}]),
]

head = dict(scene="misty-mountains", title="Misty Mountains",
            about="Misty Mountains: a mountain pass in the mist. Gravel roads run between walls "
                  "of grey rock and snowy firs: round the snow-capped summit, through an S in the "
                  "middle and up a switchback of hairpins in the south.",
            background="#5d7a52", bounds=(-32, -50, 32, 50))
grounds = [dict(points=[(-34, -52), (34, -52), (34, 52), (-34, 52)],
                sprite="courses/misty-mountains/ground", texture_size=2.56),
           dict(name="Snowfield", points=[(-34, 36), (-20, 40), (-8, 37), (6, 41), (20, 36),
                                          (34, 40), (34, 52), (-34, 52)],
                smooth=3, color="#e9f2f6")]
roads = [(n, l, "courses/misty-mountains/track", "#6f6f69")
         for n, l in (("Summit", upper), ("Middle", middle), ("Switchbacks", lower))]
scatters = [dict(template=T + "SnowDrift", name="SnowDrift", area=(-31, -49, 31, 49), count=50,
                 seed=12, clear=2.4, gap=1.5),
]
# Mist drifts over woods and roads alike (see-through, drawn above everything).
mist = [(x, y, r, s) for x, y, r, s in (
    (-14, 40, 0, 1.5), (8, 47, 10, 1.3), (22, 38, 350, 1.6), (-26, 22, 5, 1.4), (4, 24, 0, 1.6),
    (26, 8, 355, 1.2), (-4, 3, 0, 1.5), (-26, -8, 8, 1.3), (10, -8, 0, 1.2), (-8, -24, 352, 1.6),
    (16, -30, 0, 1.3), (-22, -40, 6, 1.4), (2, -47, 0, 1.5), (28, -46, 0, 1.2))]
places = [(T + "Mist", "Mist", mist, "Decoration")]

if __name__ == "__main__":
    write_source(OUT, head, grounds, roads, walls, scatters, courses, places=places)
