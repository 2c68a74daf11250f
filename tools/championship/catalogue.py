"""Writes resources/championship.xml from championships.toml, the challenge courses of
resources/courses.xml and the solver's calibration (calibration.json).

The computer drivers' ideal times (the spread rule)
---------------------------------------------------
For every event the course solver drives the best qualifying heat (the championship's
qualifying laps) and the best final heat (its final laps) it can find through the real
championship race: S_qual and S_final seconds, using T_qual and T_final turns.

  ideal time of driver rank k (qualifying), or of qualifying order k (final):
      round(S * (1 + margin[e] + STEP * (k - 1)), 2)
  margin[e] = MARGINS[(e - 1) % len(MARGINS)] for event number e (1, 2, ...)
  STEP      = 0.025 (each rank 2.5 % of the solver's time slower than the one above)

A drawn heat time adds up to the driver's `variation` of the ideal time (0.025 to 0.06). The
margins alternate between events where the best computer driver is close to the solver's plan
(0 to 1.5 %: a player must drive near the best line to win) and events where the field leaves
room (3.5 to 5 %: a good player who drives a clean line wins), so a good player wins some
events and loses others, and nobody wins by driving badly.

The turns of a heat are the solver's best heat's turns plus TURN_SLACK_PER_LAP per lap: the
proof replays fit, and a player has a few spare restarts each lap.
"""
import json
import math
import sys
import tomllib
import xml.etree.ElementTree as ET
from pathlib import Path

MARGINS = [0.04, 0.01, 0.05, 0.0, 0.035, 0.015]
STEP = 0.025
TURN_SLACK_PER_LAP = 3

ROOT = Path(__file__).resolve().parents[2]
TOOL = Path(__file__).resolve().parent


def ideal_times(solver_time, event_number, count):
    margin = MARGINS[(event_number - 1) % len(MARGINS)]
    return [round(solver_time * (1 + margin + STEP * k), 2) for k in range(count)]


def max_turns(solver_turns, laps):
    return solver_turns + TURN_SLACK_PER_LAP * laps


def load_courses(path):
    courses = {}
    for course in ET.parse(path).getroot().iter("course"):
        courses[course.findtext("name")] = course
    return courses


def fmt(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text if text else "0"


def event_xml(champ, index, event, course, calibration):
    number = index + 1
    cal = calibration[event["id"]]
    drivers = len(champ["drivers"])
    qual = ideal_times(cal["qual"]["time"], number, drivers)
    final = ideal_times(cal["final"]["time"], number, drivers)
    car = course.find("car")
    camera = course.find("cameraSetting")
    objects = course.find("gameObjects")
    source = "estimated from the course's best lap" if calibration.get("provisional") else "solver"
    lines = [f'      <!-- {event["course"]}\'s circuit; {source}: qualifying {cal["qual"]["time"]:.2f} s in '
             f'{cal["qual"]["turns"]} turns, final {cal["final"]["time"]:.2f} s in {cal["final"]["turns"]} turns. -->',
             f'      <course id="{event["id"]}">',
             f'        <name>{course_name_key(course.findtext("scenePath"))}</name>',
             f'        <number>{number}</number>',
             f'        <scenePath>{course.findtext("scenePath")}</scenePath>',
             f'        <iconUrl>{course.findtext("iconUrl")}</iconUrl>',
             f'        <maxTurnsQual>{max_turns(cal["qual"]["turns"], champ["laps_qualification"])}</maxTurnsQual>',
             f'        <maxTurnsFinal>{max_turns(cal["final"]["turns"], champ["laps_final"])}</maxTurnsFinal>',
             f'        <rankTimesQual times="{"|".join(fmt(t) for t in qual)}"/>',
             f'        <rankTimesFinal times="{"|".join(fmt(t) for t in final)}"/>',
             '        <car ' + " ".join(f'{k}="{car.get(k)}"' for k in ("speed", "startX", "startY", "startRotation")) + '/>',
             '        <cameraSetting ' + " ".join(f'{k}="{camera.get(k)}"' for k in ("startX", "startY", "minX", "minY", "maxX", "maxY")) + '/>',
             '        <flyoverPoints>']
    for p in course.find("flyoverPoints").iter("point"):
        lines.append(f'          <point x="{p.get("x")}" y="{p.get("y")}"/>')
    lines += ['        </flyoverPoints>',
              f'        <gameObjects finishline="{objects.get("finishline")}" midwayPoint="{objects.get("midwayPoint")}"/>',
              '      </course>']
    return lines


SCENE_NAME_KEYS = {
    "palm-island": "COURSE_PALM_ISLAND", "river-park": "COURSE_RIVER_PARK", "tooth-valley": "COURSE_TOOTH_VALLEY",
    "zigzag-desert": "COURSE_ZIGZAG_DESERT", "boulder-bowl": "COURSE_BOULDER_BOWL", "deepwood": "COURSE_DEEPWOOD",
    "lagoon": "COURSE_EMERALD_LAGOON", "misty-mountains": "COURSE_MISTY_MOUNTAINS", "flower-fields": "COURSE_FLOWER_FIELDS",
    "glacier": "COURSE_GLITTERING_GLACIER", "october-oval": "COURSE_OCTOBER_OVAL", "marsh": "COURSE_MARSH",
}


def course_name_key(scene):
    return SCENE_NAME_KEYS[scene]


def game_service_setting(name):
    root = ET.parse(ROOT / "resources/game-services.xml").getroot()
    for s in root.iter("setting"):
        if s.get("name") == name:
            return s.get("value")
    raise SystemExit(f"catalogue.py: game-services.xml has no setting {name}")


def championship_xml(champ, courses, calibration):
    lines = [f'  <championship id="{champ["id"]}">',
             f'    <name>{champ["name"]}</name>',
             f'    <prizeMoney rank="{"|".join(str(v) for v in champ["prize_money"])}" cleanRace="{champ["clean_race"]}" '
             f'unusedTurns="{champ["unused_turns"]}"/>',
             f'    <lapsQualification>{champ["laps_qualification"]}</lapsQualification>',
             f'    <lapsFinal>{champ["laps_final"]}</lapsFinal>',
             f'    <leaderboardId>{game_service_setting(champ["leaderboard"])}</leaderboardId>',
             f'    <rewards rank="{"|".join(str(v) for v in champ["rewards"])}"/>',
             '    <driverList>']
    for name, rank, variation in champ["drivers"]:
        lines.append(f'      <driver name="{name}" rank="{rank}" variation="{variation}"/>')
    lines += ['    </driverList>', '    <courseList>']
    for i, event in enumerate(champ["events"]):
        lines += event_xml(champ, i, event, courses[event["course"]], calibration)
    lines += ['    </courseList>', '  </championship>']
    return lines


HEADER = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The championship catalogue, written by tools/championship/calibrate.py from
     tools/championship/championships.toml and the course solver's best heats: do not edit by
     hand. Each event is a closed circuit of a challenge course (its car start, camera, flyover,
     finish line and midway gate). rankTimesQual lists the computer drivers' ideal qualifying
     times by driver rank, rankTimesFinal their ideal final heat times by qualifying order among
     the computer drivers; a drawn time adds up to the driver's variation of it. Prize money by
     final position 1, 2, ...; rewards are diamonds for total positions 1 to 3. -->
<championships>"""


def write(path=ROOT / "resources/championship.xml", calibration_path=TOOL / "calibration.json"):
    source = tomllib.loads((TOOL / "championships.toml").read_text())
    document = json.loads(Path(calibration_path).read_text())
    calibration = document["events"]
    calibration["provisional"] = document.get("provisional", False)
    courses = load_courses(ROOT / "resources/courses.xml")
    lines = [HEADER]
    for champ in source["championship"]:
        lines += championship_xml(champ, courses, calibration)
    lines.append("</championships>")
    Path(path).write_text("\n".join(lines) + "\n")


def source():
    return tomllib.loads((TOOL / "championships.toml").read_text())


if __name__ == "__main__":
    write()
    print("wrote resources/championship.xml", file=sys.stderr)
