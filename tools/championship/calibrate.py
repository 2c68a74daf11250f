#!/usr/bin/env python3
"""Calibrates the championships by the course solver, in one command:

    python3 tools/championship/calibrate.py [--build build-solver] [--jobs N]

1. For every event of tools/championship/championships.toml the solver searches the chain of the
   final's laps of its challenge course's circuit (course_solver --plan-heat; each lap after the
   first starts where the car crossed the finish line, still driving).
2. The catalogue resources/championship.xml is written with the turns of those plans (plus the
   slack of catalogue.py), so that the championship race allows them.
3. The solver drives the plans as a player would through the real championship race: the first
   laps as qualifying heat 1, all of them as the final with that qualifying time on the clock
   (course_solver --record-heat), plays each recording back to confirm it, and writes the proof
   replays tests/championship/replays/<event id>-qual.replay and -final.replay.
4. tools/championship/calibration.json gets the heats' times and turns, the catalogue is written
   again with the computer drivers' ideal times spread from them (the rule is in catalogue.py),
   and tools/championship/REPORT.md tells per event the solver's best heats, the ideal times by
   rank and where the proof replays and slower players would place.

The build folder needs course_solver and arcrally (Release): cmake -S . -B build-solver
-DCMAKE_BUILD_TYPE=Release && cmake --build build-solver --target course_solver arcrally.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import catalogue  # noqa: E402

ROOT = catalogue.ROOT
TOOL = catalogue.TOOL
REPLAYS = ROOT / "tests/championship/replays"
PLAYER_SLOWER = [0.03, 0.06, 0.10]  # players this much slower than the solver, for the report


def events():
    for champ in catalogue.source()["championship"]:
        for number, event in enumerate(champ["events"], start=1):
            yield champ, number, event


def run(cmd):
    started = time.time()
    done = subprocess.run(cmd, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr, time.time() - started


def plan_all(solver, out, jobs):
    def plan(item):
        champ, number, event = item
        return event["id"], run([solver, "--plan-heat", event["course"], "--laps", str(champ["laps_final"]),
                                 "--plan", str(out / f'{event["id"]}.plan')])
    results = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for event_id, (code, text, seconds) in pool.map(plan, list(events())):
            print(text.strip(), f"({seconds:.1f} s)")
            if code != 0:
                raise SystemExit(f"calibrate.py: {event_id}: no plan")
            results[event_id] = seconds
    return results


def read_plans(path):
    plans = []
    for line in path.read_text().split("\n"):
        parts = line.split()
        if len(parts) >= 2:
            plans.append({"steps": int(parts[1]), "turns": (len(parts) - 2) // 2})
    return plans


def record_all(solver, out, jobs):
    def record(item):
        champ, number, event = item
        return event["id"], run([solver, "--record-heat", str(out / f'{event["id"]}.plan'), "--championship", champ["id"],
                                 "--event", str(number), "--qual-laps", str(champ["laps_qualification"]),
                                 "--out", str(REPLAYS), "--json", str(out / f'{event["id"]}.json')])
    results = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for event_id, (code, text, seconds) in pool.map(record, list(events())):
            print(text.strip(), f"({seconds:.1f} s)")
            if code != 0:
                raise SystemExit(f"calibrate.py: {event_id}: the heats did not confirm")
            results[event_id] = json.loads((out / f"{event_id}.json").read_text())
    return results


def replay_position(arcrally, event_id):
    code, text, _ = run([arcrally, "replay", str(REPLAYS / f"{event_id}-final.replay")])
    line = [l for l in text.split("\n") if l.startswith("{")]
    return json.loads(line[0]) if line else {}


def position(player, field):
    return 1 + sum(1 for t in field if t < player)


def report(calibration, seconds, arcrally):
    lines = ["# Championship calibration", "",
             "Written by tools/championship/calibrate.py (one command; see its opening comment) from the course solver's",
             "best heats, driven and confirmed through the real championship race. Times in seconds; the spread rule of",
             f"the computer drivers' ideal times is in tools/championship/catalogue.py: ideal(k) = S x (1 + margin + "
             f"{catalogue.STEP} x (k - 1)), margins {catalogue.MARGINS} by event; turns = the solver's + "
             f"{catalogue.TURN_SLACK_PER_LAP} a lap.", ""]
    for champ in catalogue.source()["championship"]:
        lines += [f"## Championship {champ['id']} ({champ['name']}): {champ['laps_qualification']} qualifying lap(s), "
                  f"{champ['laps_final']} final laps, {len(champ['drivers'])} computer drivers", "",
                  "| # | event (circuit) | solver qualifying | solver final | margin | ideal qualifying by rank 1..7 | "
                  "ideal final by qualifying order 1..7 | proof: event time | proof vs ideal field | proof, drawn times | "
                  + " | ".join(f"player +{int(p * 100)} %" for p in PLAYER_SLOWER) + " |",
                  "|---|---|---|---|---|---|---|---|---|---|" + "---|" * len(PLAYER_SLOWER)]
        for number, event in enumerate(champ["events"], start=1):
            cal = calibration[event["id"]]
            n = len(champ["drivers"])
            qual = catalogue.ideal_times(cal["qual"]["time"], number, n)
            final = catalogue.ideal_times(cal["final"]["time"], number, n)
            field = [q + f for q, f in zip(qual, final)]
            # The slowest each computer driver can draw: the player's best possible place.
            slow = [q * (1 + d[2]) + f * (1 + d[2]) for q, f, d in zip(qual, final, champ["drivers"])]
            proof = cal["qual"]["time"] + cal["final"]["time"]
            drawn = replay_position(arcrally, event["id"]).get("position", "?")
            slower = []
            for p in PLAYER_SLOWER:
                t = proof * (1 + p)
                slower.append(f"{position(t, field)}..{position(t, slow)}")
            margin = catalogue.MARGINS[(number - 1) % len(catalogue.MARGINS)]
            lines.append(
                f"| {number} | {event['id']} ({event['course']}) | {cal['qual']['time']:.2f} ({cal['qual']['turns']} turns) | "
                f"{cal['final']['time']:.2f} ({cal['final']['turns']} turns) | {margin * 100:.1f} % | "
                f"{' '.join(f'{t:.2f}' for t in qual)} | {' '.join(f'{t:.2f}' for t in final)} | {proof:.2f} | "
                f"{position(proof, field)}..{position(proof, slow)} | {drawn} | " + " | ".join(slower) + " |")
        lines.append("")
    lines += ["Positions are in the field of eight: \"a..b\" is the place against computer drivers who all drive their ideal",
              "times (a) and who all draw their slowest (b); \"drawn times\" is the place `arcrally replay` reports for the",
              "final's proof replay (the drivers' times drawn from its fixed seed). A player as good as the solver wins",
              "most events; a good player, a few per cent slower, wins the events with room and places on the close ones.",
              "", "## Solver time", "",
              f"{len(seconds)} events, {sum(seconds.values()):.1f} s of lap searches (one process each).", ""]
    (TOOL / "REPORT.md").write_text("\n".join(lines))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=str(ROOT / "build-solver"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    solver = str(Path(args.build) / "tools/solver/course_solver")
    arcrally = str(Path(args.build) / "arcrally")
    out = TOOL / "out"
    out.mkdir(exist_ok=True)
    REPLAYS.mkdir(parents=True, exist_ok=True)

    seconds = plan_all(solver, out, args.jobs)
    estimate = {}
    for champ, number, event in events():
        plans = read_plans(out / f"{event['id']}.plan")
        q = plans[champ["laps_qualification"] - 1]
        f = plans[-1]
        estimate[event["id"]] = {"qual": {"time": round(q["steps"] * 0.02, 2), "turns": q["turns"]},
                                 "final": {"time": round(f["steps"] * 0.02, 2), "turns": f["turns"]}}
    (out / "estimate.json").write_text(json.dumps({"provisional": True, "events": estimate}, indent=2))
    catalogue.write(calibration_path=out / "estimate.json")

    recorded = record_all(solver, out, args.jobs)
    calibration = {}
    for event_id, r in recorded.items():
        calibration[event_id] = {"qual": {"time": r["qual"]["time"], "turns": r["qual"]["turns"]},
                                 "final": {"time": r["final"]["time"], "turns": r["final"]["turns"]}}
        if r["final"]["turns"] != estimate[event_id]["final"]["turns"] or r["qual"]["turns"] != estimate[event_id]["qual"]["turns"]:
            raise SystemExit(f"calibrate.py: {event_id}: the recorded heats used other turns than the plans")
    (TOOL / "calibration.json").write_text(json.dumps({"events": calibration}, indent=2) + "\n")
    catalogue.write()
    report(calibration, seconds, arcrally)
    print("wrote resources/championship.xml, tools/championship/calibration.json, tools/championship/REPORT.md and",
          len(recorded) * 2, "proof replays")


if __name__ == "__main__":
    main()
