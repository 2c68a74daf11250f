#!/usr/bin/env python3
"""Emerald Lagoon: writes tools/courses/src/lagoon.toml.

Green water with sand causeways on it: one round the lagoon, a winding one down its middle and
one across its east half. The water's edge along every causeway is solid (a car that leaves the
sand crashes into the lagoon); buoys mark the bends, wet rocks, reeds, lily pads and sandy islets
lie in the water."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from trackdesign import Walls, fillet_path, start_at, shores, write_source

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "lagoon.toml")

T = "templates/course/lagoon/"
ROCK = (T + "WetRock", 0.42, 1)
BUOY = (T + "Buoy", 0.23, 1)

# The causeway down the middle: shared by all three loops.
causeway_n = [(-6, 30), (-2, 15), (-8, 0)]
causeway_s = [(-8, 0), (-2, -15), (-6, -30)]

# Every course drives one face of the causeway network, so no other causeway is a shortcut.
west_v = [(-26, -20), (-26, 20), (-16, 30)] + causeway_n + causeway_s[1:] + [(-16, -30)]
west, _ = fillet_path(west_v, [8, 8, 6, 5, 5, 5, 5, 5, 6])
ne_v = [(-8, 0), (26, 0), (28, 18), (18, 30)] + causeway_n[:2]
ne, _ = fillet_path(ne_v, [5, 6, 6, 6, 5, 5])
se_v = ([(-8, 0)] + causeway_s[1:] + [(1, -30), (6, -18), (11, -30), (16, -31), (22, -25),
                                       (19, -18), (25, -12), (26, 0)])
se, _ = fillet_path(se_v, [5, 5, 3, 3, 2.6, 3, 4, 3.5, 3.5, 4, 5])

west = start_at(west, -26, 0)
ne = start_at(ne, 10, 0)
se = start_at(se, -4, -22.5)
# The south-east loop runs clockwise (east along the cross causeway first): turn it round.
se = se[::-1]
se = start_at(se, -4, -22.5)

CLEAR = {"west": 2.2, "ne": 2.1, "se": 1.9}
loops = [(west, CLEAR["west"]), (ne, CLEAR["ne"]), (se, CLEAR["se"])]

walls = Walls(seed=23)
for pts, clear in loops:
    walls.protect(pts, clear)
edge_runs = shores(loops)
solids = []
for i, (pts, closed, n0, n1) in enumerate(edge_runs):
    solids.append(dict(name=f"Shore {i + 1}", points=pts, shape="chain", loop=closed,
                       color="#e6fbffd0", width=0.35))
    if not closed:
        # A rock where the water's edge stops at a junction closes any gap to the next edge.
        for (x, y), (nx, ny) in ((pts[0], n0), (pts[-1], n1)):
            walls.single(ROCK[0], x + nx * 0.45, y + ny * 0.45, ROCK[1], force=True)
# Marker buoys along the water's edge, rocks out in the water.
for pts, clear in ((se, 1.9), (ne, 2.1), (west, 2.2)):
    walls.line(pts, +1, clear + 0.3, [BUOY], gap=4.5, min_gap=3.0)
    walls.line(pts, -1, clear + 0.3, [BUOY], gap=4.5, min_gap=3.0)
walls.fill((-33, -39, 33, 39), [ROCK], 60, seed=4, min_gap=2.5)

courses = [
    dict(number=23, loop=west, max_turns=14,
         about="The west lagoon, clockwise: up the west causeway, round the north bend, down the winding middle causeway.",
         flags=[(12, 1.2), (40, -1.2), (62, 1.1), (82, -1.1), (104, 1.1), (128, -1.2)],
         challenges=[{"time": 32}, {"turns": 10}, {"flags": 6}, {"time": 30, "turns": 10}, {"flags": 6, "turns": 13}]),
    dict(number=24, loop=ne, max_turns=15,
         about="The north-east lagoon, anticlockwise: east along the cross causeway, up the east side, back down the middle.",
         flags=[(14, -1.1), (34, 1.0), (52, -1.1), (72, 1.1), (90, -1.0), (104, 0.0)],
         challenges=[{"time": 23.5}, {"turns": 10}, {"flags": 6}, {"time": 22.5, "turns": 10}, {"flags": 6, "turns": 14}]),
    dict(number=25, loop=se, max_turns=19,
         about="The south-east lagoon, clockwise: up the middle causeway, east along the cross causeway, down the zigzag, back west through the hairpin.",
         flags=[(10, 1.0), (28, -0.8), (42, 0.8), (56, -0.8), (70, 0.0), (86, 0.8), (104, -0.9)],
         challenges=[{"time": 24}, {"turns": 13}, {"flags": 7}, {"time": 23, "turns": 13}, {"flags": 7, "turns": 18}]),
]

head = dict(scene="lagoon", title="Emerald Lagoon",
            about="Emerald Lagoon: green water crossed by sand causeways, one round the lagoon, "
                  "a winding one down its middle and one across its east half. The water's edge "
                  "is solid: a car that leaves the sand ends in the lagoon.",
            background="#2aa5b4", bounds=(-34, -40, 34, 40))
grounds = [dict(points=[(-36, -42), (36, -42), (36, 42), (-36, 42)],
                sprite="courses/lagoon/ground", texture_size=2.56)]
roads = []
for name, pts, clear in (("WestBank", west, 2.2), ("NorthEastBank", ne, 2.1),
                         ("SouthEastBank", se, 1.9)):
    roads.append(dict(name=name, points=pts, width=round(2 * clear + 0.2, 2), color="#e3c98d"))
for name, pts in (("West", west), ("NorthEast", ne), ("SouthEast", se)):
    roads.append(dict(name=name, points=pts, width=3.2, sprite="courses/lagoon/track"))
scatters = [dict(template=T + "LilyPad", name="LilyPad", area=(-33, -39, 33, 39), count=90,
                 seed=8, clear=3.4, gap=1.4),
            dict(template=T + "Reeds", name="Reeds", area=(-33, -39, 33, 39), count=60, seed=9,
                 clear=3.0, gap=1.2),
            dict(template=T + "SandIslet", name="SandIslet", area=(-33, -39, 33, 39), count=14,
                 seed=10, clear=4.5, gap=3.0, scale=[0.9, 1.3])]

if __name__ == "__main__":
    write_source(OUT, head, grounds, roads, walls, scatters, courses, solids)
