#!/usr/bin/env python3
"""The course tool on a small course source in a throwaway source tree."""

import io
import math
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stderr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import coursegen  # noqa: E402

IMAGES = """# images
# --- course pictures ---
course-icons/meadow

# --- meadow ---
courses/meadow/ground
courses/meadow/track
"""

TEMPLATE = """<?xml version="1.0" encoding="UTF-8"?>
<template><object name="Rock"><Collider2D shape="1" radius="0.45"/></object></template>
"""

SERVICES = """<?xml version="1.0" encoding="utf-8"?>
<gameServices><setting name="leaderboard_challenge_course_10" value="CgkIarcRallyEAIQEQ"/></gameServices>
"""

SOURCE = """scene = "meadow"
title = "Meadow"

[world]
background = "#3f8f4a"
bounds = [-30, -30, 30, 30]

[[ground]]
points = [[-25, -25], [25, -25], [25, 25], [-25, 25]]
sprite = "courses/meadow/ground"

[[road]]
name = "Loop"
points = [[-15, -15], [15, -15], [15, 15], [-15, 15]]
loop = true
smooth = 3
width = 3.2
sprite = "courses/meadow/track"

[[solid]]
name = "Pond"
points = [[-5, -5], [5, -5], [5, 5], [-5, 5]]
color = "#2f7fc0"

[[place]]
template = "templates/course/Rock"
scatter = { area = [-25, -25, 25, 25], count = 60, seed = 11, clear_of_roads = 3, min_gap = 2 }

[[course]]
number = 10
max_turns = 12
car = [0, -15, 270]
speed = 5
finish = [-1, -15, 270]
midway = [0, 15, 90]
flags = [[15, 0], [-15, 0]]
flyover = [[14, -14], [14, 14], [-14, 14]]
challenges = [{ time = 30 }, { turns = 8 }, { flags = 2 }, { time = 28, turns = 8 }, { flags = 2, turns = 9 }]
"""


class CourseToolTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="coursegen-")
        for folder in ("resources/art/course-icons", "resources/scenes/templates/course", "tools/courses/src"):
            os.makedirs(os.path.join(self.root, folder))
        self.write("resources/art/images.txt", IMAGES)
        self.write("resources/scenes/templates/course/Rock.xml", TEMPLATE)
        self.write("resources/game-services.xml", SERVICES)
        self.write("tools/courses/src/meadow.toml", SOURCE)

    def tearDown(self):
        shutil.rmtree(self.root)

    def write(self, rel, text):
        with open(os.path.join(self.root, rel), "w", encoding="utf-8") as f:
            f.write(text)

    def run_tool(self, *args):
        err = io.StringIO()
        with redirect_stderr(err), redirect_stdout_to_null():
            code = coursegen.main(["--root", self.root, *args])
        return code, err.getvalue()

    def test_bad_sources_fail_with_the_file_the_course_and_the_reason(self):
        cases = [
            ("number = 10", "number = 41", "course 1: 'number' must be 1 to 40"),
            ("flags = [[15, 0], [-15, 0]]\n", "", "course 1: 'flags' is missing"),
            ("max_turns = 12", "max_turns = 12\nmax_turn = 3", "course 1: unknown key 'max_turn'"),
            ("{ flags = 2 }", "{ flags = 3 }", "course 1: challenge 3 asks for 3 flags of 2"),
            ("{ turns = 8 }", "{ turns = 13 }", "challenge 2 allows 13 turns, more than max_turns = 12"),
            ("Rock\"", "Stone\"", "place 1: no template resources/scenes/templates/course/Stone.xml"),
            ("courses/meadow/track", "courses/meadow/tarmac", "road 1 (Loop): sprite 'courses/meadow/tarmac'"),
            ("number = 10", "number = 15", "no setting leaderboard_challenge_course_15"),
        ]
        for old, new, reason in cases:
            with self.subTest(reason=reason):
                self.assertIn(old, SOURCE)
                self.write("tools/courses/src/meadow.toml", SOURCE.replace(old, new, 1))
                code, err = self.run_tool("--check")
                self.assertEqual(code, 2)
                self.assertIn("tools/courses/src/meadow.toml: ", err)
                self.assertIn(reason, err)

    def test_courses_of_scenes_without_a_source_stay_in_the_catalogue(self):
        harbour = ("  <!-- Round the harbour. -->\n  <course>\n    <name>Harbour 1</name>\n    <number>3</number>\n"
                   "    <scenePath>harbour</scenePath>\n  </course>\n")
        self.write("resources/courses.xml", "<courses>\n" + harbour + "</courses>\n")
        self.assertEqual(self.run_tool()[0], 0)
        with open(os.path.join(self.root, "resources/courses.xml"), encoding="utf-8") as f:
            text = f.read()
        self.assertIn(harbour, text)
        self.assertLess(text.index("<name>Harbour 1</name>"), text.index("<name>Meadow 1</name>"))

    def test_two_sources_cannot_share_a_course_number(self):
        self.write("tools/courses/src/heath.toml", SOURCE.replace('"meadow"', '"heath"', 1))
        code, err = self.run_tool("--check")
        self.assertEqual(code, 2)
        self.assertIn("number 10 is used twice", err)

    def test_scattered_objects_keep_clear_of_roads_each_other_the_course_and_solids(self):
        outputs, _, _ = coursegen.build(self.root, [])
        scene = outputs["resources/scenes/meadow.xml"]
        rocks = [tuple(float(v) for v in line.split('position="')[1].split('"')[0].split())
                 for line in scene.splitlines() if 'name="Rock ' in line]
        self.assertGreater(len(rocks), 20)
        road = coursegen.resample(coursegen.chaikin([(-15, -15), (15, -15), (15, 15), (-15, 15)], 3, True), 0.6, True)
        course = [(0, -15), (-1, -15), (0, 15), (15, 0), (-15, 0)]
        for i, p in enumerate(rocks):
            near_road = min(coursegen.segment_distance(p, a, b) for a, b in coursegen.segments_of(road, True))
            self.assertGreaterEqual(near_road, 3 - 0.01, p)  # written with two decimals
            self.assertTrue(all(math.dist(p, q) >= 3 - 0.01 for q in course), p)
            self.assertTrue(all(math.dist(p, q) >= 2 - 0.02 for q in rocks[:i]), p)
            self.assertFalse(-5 < p[0] < 5 and -5 < p[1] < 5, p)

    def test_check_finds_stale_files_and_a_written_tree_is_current(self):
        self.assertEqual(self.run_tool()[0], 0)
        self.assertEqual(self.run_tool("--check")[0], 0)
        with open(os.path.join(self.root, "resources/art/images.txt"), encoding="utf-8") as f:
            self.assertIn("course-icons/meadow\ncourse-icons/meadow-1\n", f.read())
        self.write("resources/courses.xml", "<courses/>\n")
        code, err = self.run_tool("--check")
        self.assertEqual(code, 1)
        self.assertIn("resources/courses.xml", err)
        os.remove(os.path.join(self.root, "tools/courses/src/meadow.toml"))
        self.write("tools/courses/src/heath.toml", SOURCE.replace('"meadow"', '"heath"', 1))
        code, err = self.run_tool("--check")
        self.assertEqual(code, 1)
        for gone in ("resources/scenes/meadow.xml", "resources/art/course-icons/meadow-1.svg"):
            self.assertIn(gone, err)


class redirect_stdout_to_null:
    def __enter__(self):
        self.saved = sys.stdout
        sys.stdout = io.StringIO()

    def __exit__(self, *exc):
        sys.stdout = self.saved


if __name__ == "__main__":
    unittest.main()
