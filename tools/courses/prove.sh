#!/bin/sh
# Solves every course of the catalogue and sets its challenges from the laps found:
#   tools/courses/prove.sh [BUILD_DIR]      (BUILD_DIR: where course_solver is built, build-solver/)
# 1. coursegen.py brings the course scenes and the catalogue up to date with their sources;
# 2. course_solver (Release) solves all courses, one process per core, writing the confirmed
#    replays to tools/courses/out/solver/ and the results to tools/courses/out/solver.json;
# 3. the solver runs once more on one course with its turns capped at 4, 6, ..., 12 (the cost
#    against the turns allowed, for the report);
# 4. set_challenges.py writes tools/courses/challenges.toml, the proof replays
#    tests/courses/replays/<course>-challenge-<n>.replay and tools/courses/REPORT.md;
# 5. coursegen.py puts the challenges into resources/courses.xml;
# 6. the proof test plays every proof replay through the real race.
# Any course the solver cannot finish is named and the script exits non-zero.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-solver}
JOBS=${JOBS:-$(nproc)}
OUT=$ROOT/tools/courses/out
SCALING_COURSE=${SCALING_COURSE:-Tooth Valley 1}
cd "$ROOT"

if [ -f tools/courses/coursegen.py ]; then
    python3 tools/courses/coursegen.py
else
    echo "prove.sh: tools/courses/coursegen.py is missing: the catalogue is taken as it is" >&2
fi

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DARC_BENCHMARKS=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target course_solver course_proof_tests

mkdir -p "$OUT"
rm -rf "$OUT/solver" "$OUT/scaling"
mkdir -p "$OUT/solver" "$OUT/scaling"
SOLVER=$BUILD/tools/solver/course_solver
status=0
start=$(date +%s.%N)
"$SOLVER" --all --jobs "$JOBS" --out "$OUT/solver" --json "$OUT/solver.json" | tee "$OUT/solver.log" || status=$?
wall=$(python3 -c "import sys; print(round(float(sys.argv[2]) - float(sys.argv[1]), 1))" "$start" "$(date +%s.%N)")
if [ "$status" -ne 0 ]; then
    echo "prove.sh: NOT SOLVED:" >&2
    grep -E "NOT FINISHED|PROBLEM" "$OUT/solver.log" >&2 || true
fi

for cap in 4 6 8 10 12 14 16; do
    "$SOLVER" --course "$SCALING_COURSE" --max-turns "$cap" --json "$OUT/scaling/$cap.json" >/dev/null || true
done

python3 tools/courses/set_challenges.py "$OUT/solver.json" --replays "$OUT/solver" \
    --scaling "$OUT"/scaling/*.json --jobs "$JOBS" --wall "$wall" || status=1

if [ -f tools/courses/coursegen.py ]; then
    python3 tools/courses/coursegen.py
fi
cmake --build "$BUILD" -j"$JOBS" --target course_proof_tests
"$BUILD/tests/courses/course_proof_tests" || status=1

if [ "$status" -ne 0 ]; then
    echo "prove.sh: FAILED (see above and tools/courses/REPORT.md)" >&2
    exit 1
fi
echo "prove.sh: every course solved; challenges in tools/courses/challenges.toml, report in tools/courses/REPORT.md"
