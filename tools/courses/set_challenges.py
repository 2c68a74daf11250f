#!/usr/bin/env python3
"""Sets every course's five challenges from the course solver's results.

    set_challenges.py SOLVER_JSON --replays DIR [--scaling JSON ...]

SOLVER_JSON is what `course_solver --json` wrote and DIR the folder of its `--out` replays.
Writes tools/courses/challenges.toml (courses not in SOLVER_JSON keep their entries), copies the
lap that clears each challenge to tests/courses/replays/<course-slug>-challenge-<n>.replay, and
writes the course report tools/courses/REPORT.md (the --scaling files are solver runs of one
course with its turns capped, named <turns>.json).

The rules (times in seconds, rounded up to half seconds; "fewest" is the solver's fewest turns):
  challenge-1  time  = best time x a margin that narrows along the catalogue: x 1.30 on course 1,
               x 1.12 on course 40 (the solver stops with perfect timing; a good player does
               not, and early courses teach rather than test)
  challenge-2  turns = fewest + 2 on courses 1 to 10, fewest + 1 from course 11 on
  challenge-3  flags = the most flags the solver collected (all of them when it could)
  challenge-4  turns = challenge-2's and time = the fastest lap with that many turns x (the
               margin of challenge-1 - 0.06), but
               never more than challenge-1's time: the pair asks for a lap both quick and
               frugal, which challenge-1 and challenge-2 alone do not
  challenge-5  flags = challenge-3's and turns = the fewest turns of a lap with those flags + 1
Every limit stays within the course's maxTurns, and each challenge is checked against the lap
that proves it before anything is written. Exit code 1 when a course has no solved lap.
"""
import argparse
import json
import math
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIRST_TIME_MARGIN, LAST_TIME_MARGIN = 1.30, 1.12
PAIR_TIME_MARGIN_LESS = 0.06
CATALOGUE_SIZE = 40


def time_margin(number):
    """The slack of the time challenges on course `number`: wide early on, tight at the end."""
    t = min(max((number - 1) / (CATALOGUE_SIZE - 1), 0.0), 1.0)
    return FIRST_TIME_MARGIN + (LAST_TIME_MARGIN - FIRST_TIME_MARGIN) * t


def half_up(seconds):
    return math.ceil(seconds * 2 - 1e-9) / 2


def fmt(v):
    return str(int(v)) if float(v).is_integer() else "%g" % v


def clears(lap, challenge):
    return (("time" not in challenge or lap["time"] <= challenge["time"]) and
            ("turns" not in challenge or lap["turns"] <= challenge["turns"]) and
            ("flags" not in challenge or lap["flags"] >= challenge["flags"]))


def challenges_for(course):
    """The five challenges and the lap that proves each, or raises ValueError."""
    if not course.get("finished"):
        raise ValueError(course.get("problem") or "not finished")
    max_turns = course["maxTurns"]
    fastest, fewest, most = course["fastest"], course["fewestTurns"], course["mostFlags"]
    number = course.get("number", CATALOGUE_SIZE)
    few = min(fewest["turns"] + (2 if number <= 10 else 1), max_turns)
    margin = time_margin(number)
    c1 = {"time": half_up(fastest["time"] * margin)}
    c2 = {"turns": few}
    c3 = {"flags": most["flags"]}
    pair = course["fastestWithTurns"].get(str(few)) or fastest
    c4 = {"time": max(half_up(pair["time"]), min(half_up(pair["time"] * (margin - PAIR_TIME_MARGIN_LESS)), c1["time"])),
          "turns": max(few, pair["turns"])}
    with_flags = course["fewestTurnsWithFlags"][str(most["flags"])]
    c5 = {"flags": most["flags"], "turns": min(with_flags["turns"] + 1, max_turns)}
    proofs = [(c1, fastest), (c2, fewest), (c3, most), (c4, pair), (c5, with_flags)]
    for n, (c, lap) in enumerate(proofs, 1):
        if not clears(lap, c):
            raise ValueError("challenge-%d %s is not cleared by its lap %s" % (n, c, lap))
    return proofs


def toml_table(challenge):
    return "{ " + ", ".join("%s = %s" % (k, fmt(challenge[k])) for k in ("time", "turns", "flags") if k in challenge) + " }"


def read_toml(path):
    if not os.path.exists(path):
        return {}
    import tomllib
    with open(path, "rb") as f:
        return tomllib.load(f)


def describe(c):
    parts = []
    if "time" in c:
        parts.append("%s s" % fmt(c["time"]))
    if "turns" in c:
        parts.append("%d turns" % c["turns"])
    if "flags" in c:
        parts.append("%d flags" % c["flags"])
    return ", ".join(parts)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("solver_json")
    ap.add_argument("--replays", required=True)
    ap.add_argument("--scaling", nargs="*", default=[])
    ap.add_argument("--jobs", type=int, default=1, help="how many processes the solver ran at once")
    ap.add_argument("--wall", type=float, default=0.0, help="the solver's wall time in seconds")
    args = ap.parse_args()
    with open(args.solver_json) as f:
        solved = json.load(f)
    courses = sorted(solved["courses"], key=lambda c: c.get("number", 0))

    toml_path = os.path.join(HERE, "challenges.toml")
    existing = read_toml(toml_path)
    proof_dir = os.path.join(ROOT, "tests", "courses", "replays")
    os.makedirs(proof_dir, exist_ok=True)
    failures, tables, notes = [], {}, {}
    for course in courses:
        try:
            proofs = challenges_for(course)
        except (ValueError, KeyError) as e:
            failures.append("%s: %s" % (course["name"], e))
            continue
        tables[course["name"]] = [c for c, _ in proofs]
        for n, (_, lap) in enumerate(proofs, 1):
            shutil.copyfile(os.path.join(args.replays, lap["replay"]),
                            os.path.join(proof_dir, "%s-challenge-%d.replay" % (course["slug"], n)))
        note = []
        if course["fewestTurns"]["turns"] + 3 < course["maxTurns"] // 2:
            note.append("maxTurns %d is generous: the fewest turns are %d" % (course["maxTurns"], course["fewestTurns"]["turns"]))
        if course["fastest"]["turns"] >= course["maxTurns"] or course["mostFlags"]["turns"] >= course["maxTurns"]:
            note.append("maxTurns %d is tight: a best lap uses all of them" % course["maxTurns"])
        if course["mostFlags"]["flags"] < course["flagsTotal"]:
            note.append("only %d of %d flags were collected in one lap" % (course["mostFlags"]["flags"], course["flagsTotal"]))
        if course.get("backwards"):
            note.append("the race also accepts a %.2f s plan (%s) that misses a flyover point or meets the finish line from its far side (it passes the midway gate, so it is a lap of about the same length)" %
                        (course["backwards"]["time"], course["backwards"]["replay"]))
        notes[course["name"]] = note

    for name, cs in tables.items():
        existing[name] = {"challenge-%d" % n: c for n, c in enumerate(cs, 1)}
    with open(toml_path, "w") as f:
        f.write("# The challenges of every course, set by tools/courses/set_challenges.py from the course\n"
                "# solver's laps (its rules are written there). coursegen.py puts them into resources/courses.xml.\n")
        for name in sorted(existing, key=lambda n: next((c["number"] for c in courses if c["name"] == n), 999)):
            f.write('\n["%s"]\n' % name)
            for cid in sorted(existing[name]):
                f.write("%s = %s\n" % (cid, toml_table(existing[name][cid])))

    with open(os.path.join(HERE, "REPORT.md"), "w") as f:
        f.write("# Course report\n\nWritten by tools/courses/set_challenges.py from course_solver's results "
                "(pause at each stop %.2f s). Times in seconds.\n\n" % solved.get("pause", 0.4))
        f.write("| # | course | maxTurns | best time | fewest turns | most flags | challenge-1 | challenge-2 | "
                "challenge-3 | challenge-4 | challenge-5 | solver s |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n")
        total = 0.0
        for c in courses:
            total += c.get("seconds", 0)
            if c["name"] not in tables:
                f.write("| %s | %s | %s | NOT SOLVED: %s | | | | | | | | %.1f |\n" %
                        (c.get("number"), c["name"], c.get("maxTurns"), c.get("problem"), c.get("seconds", 0)))
                continue
            cs = tables[c["name"]]
            f.write("| %d | %s | %d | %.2f (%d turns) | %d (%.2f) | %d of %d (%d turns) | %s | %s | %s | %s | %s | %.1f |\n" % (
                c["number"], c["name"], c["maxTurns"], c["fastest"]["time"], c["fastest"]["turns"],
                c["fewestTurns"]["turns"], c["fewestTurns"]["time"], c["mostFlags"]["flags"], c["flagsTotal"],
                c["mostFlags"]["turns"], *[describe(x) for x in cs], c.get("seconds", 0)))
        f.write("\n## Notes on the courses\n\n")
        any_note = False
        for name, note in notes.items():
            for n in note:
                f.write("- %s: %s\n" % (name, n))
                any_note = True
        for fail in failures:
            f.write("- NOT SOLVED %s\n" % fail)
            any_note = True
        if not any_note:
            f.write("- none\n")
        if courses:
            per = total / len(courses)
            f.write("\n## Solver speed\n\n%d courses, %.1f s of solving in all (one core each), %.1f s a course: "
                    "%.1f courses per minute on one core." % (len(courses), total, per, 60.0 / per if per else 0))
            if args.wall:
                f.write(" The run took %.1f s of wall time with %d processes." % (args.wall, args.jobs))
            f.write("\n")
        if args.scaling:
            f.write("\n## Cost against the turns allowed\n\n| turns allowed | course | solver s | frames | legs | best time | finished |\n|---|---|---|---|---|---|---|\n")
            rows = []
            for path in args.scaling:
                with open(path) as s:
                    c = json.load(s)["courses"][0]
                cap = int(os.path.splitext(os.path.basename(path))[0])
                best = "%.2f" % c["fastest"]["time"] if c.get("fastest") else "-"
                rows.append((cap, "| %d | %s | %.1f | %d | %d | %s | %s |\n" % (
                    cap, c["name"], c["seconds"], c["frames"], c["legs"], best, "yes" if c["finished"] else "no")))
            for _, row in sorted(rows):
                f.write(row)
    for fail in failures:
        print("NOT SOLVED: " + fail, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
