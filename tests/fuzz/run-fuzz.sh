#!/bin/sh
# Builds every reader's libFuzzer target with clang (AddressSanitizer, UBSan) and fuzzes each for
# SECONDS, JOBS targets at a time, each on a working corpus seeded from its committed corpus
# (tests/fuzz/corpus/<target>). Then prints, per target: runs, coverage (edges), new corpus
# entries, crashing inputs.
#   usage: tests/fuzz/run-fuzz.sh SECONDS [TARGET...]
#   ARC_FUZZ_BUILD_DIR   build folder (default: build-fuzz at the top of the repository)
#   ARC_FUZZ_JOBS        targets fuzzed side by side (default: the number of cores)
# Crashing inputs are left as BUILD/findings/<target>/crash-*; the exit status is non-zero then.
set -eu
SECONDS_EACH="${1:?usage: run-fuzz.sh SECONDS [TARGET...]}"
shift
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${ARC_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
JOBS="${ARC_FUZZ_JOBS:-$(nproc)}"
TARGETS="${*:-save courses scenes phrases settings_store preferences replays wav ogg png}"
LAUNCHER=""
if command -v ccache >/dev/null 2>&1; then LAUNCHER="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
# shellcheck disable=SC2086
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DARC_FUZZ=ON -DARC_SANITIZE=OFF -DARC_BENCHMARKS=OFF -DARC_SDL=OFF -DARC_ASSETS=OFF $LAUNCHER >/dev/null
FUZZERS=""
for t in $TARGETS; do FUZZERS="$FUZZERS fuzz_$t"; done
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$JOBS" --target $FUZZERS
mkdir -p "$BUILD/findings" "$BUILD/work"
echo "$TARGETS" | tr ' ' '\n' | grep . | xargs -P "$JOBS" -I{} sh -c '
    t="$1"; build="$2"; root="$3"; seconds="$4"
    work="$build/work/$t"; found="$build/findings/$t"
    mkdir -p "$work" "$found"
    cp -n "$root/tests/fuzz/corpus/$t/"* "$work/" 2>/dev/null || true
    dict=""; [ "$t" = save ] && dict="-dict=$root/tests/fuzz/save.dict"
    "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$found/" $dict "$work" > "$build/findings/$t.log" 2>&1 || true
' sh {} "$BUILD" "$ROOT" "$SECONDS_EACH"
STATUS=0
printf '%-16s %12s %10s %10s %8s\n' target runs coverage corpus crashes
for t in $TARGETS; do
    log="$BUILD/findings/$t.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || echo "?")
    corpus=$(ls "$BUILD/work/$t" | wc -l)
    crashes=$(ls "$BUILD/findings/$t" | grep -c 'crash-\|leak-\|timeout-\|oom-' || true)
    [ "$crashes" -gt 0 ] && STATUS=1
    printf '%-16s %12s %10s %10s %8s\n' "$t" "$runs" "$cov" "$corpus" "$crashes"
done
exit $STATUS
