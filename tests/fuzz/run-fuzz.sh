#!/bin/sh
# Builds the save-file reader's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) in its
# own folder and runs it for DURATION_SECONDS on a corpus seeded with the reference save files.
#   usage: tests/fuzz/run-fuzz.sh DURATION_SECONDS
#   ARC_FUZZ_BUILD_DIR   build folder (default: build-fuzz at the top of the repository)
#   ARC_FUZZ_JOBS        fuzzing processes run side by side (default 1)
# Crashing inputs are left in the build folder as crash-* files; the exit status is non-zero then.
set -eu
DURATION="${1:?usage: run-fuzz.sh DURATION_SECONDS}"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${ARC_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARC_FUZZ=ON >/dev/null
cmake --build "$BUILD" --target fuzz_save_reader -j "$(nproc)"
CORPUS="$BUILD/corpus"
mkdir -p "$CORPUS"
cp "$ROOT"/tests/player/save/vectors/*.gamesave "$CORPUS"/
JOBS="${ARC_FUZZ_JOBS:-1}"
FORK=""
if [ "$JOBS" -gt 1 ]; then FORK="-fork=$JOBS"; fi
exec "$BUILD/fuzz_save_reader" $FORK -max_total_time="$DURATION" -max_len=32768 -timeout=10 -rss_limit_mb=2048 \
    -dict="$ROOT/tests/fuzz/save.dict" -print_final_stats=1 -artifact_prefix="$BUILD/" "$CORPUS"
