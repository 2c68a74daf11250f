#!/bin/sh
# Builds arcrally-server's fuzz targets with clang (libFuzzer, AddressSanitizer, coverage over
# the whole game) and runs each for DURATION_SECONDS: the request parsers on a corpus of
# request bodies, the replay verifier on the committed proof replays.
#   usage: tests/fuzz/run-server-fuzz.sh DURATION_SECONDS
#   ARC_FUZZ_BUILD_DIR   build folder (default: build-fuzz-server at the top of the repository)
#   ARC_FUZZ_ASSETS      ON (default) builds the art and sounds the race loads; OFF when the build
#                        folder's data/ already holds them (e.g. a link to another build's)
# Crashing inputs are left in the build folder as crash-* files; the exit status is non-zero then.
set -eu
DURATION="${1:?usage: run-server-fuzz.sh DURATION_SECONDS}"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${ARC_FUZZ_BUILD_DIR:-$ROOT/build-fuzz-server}"
# The game's libraries get AddressSanitizer without UBSan: clang 14 cannot compile the race's
# coroutines with -fsanitize=undefined ("Cannot represent a difference across sections").
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DARC_FUZZ=ON -DARC_SDL=OFF -DARC_ASSETS="${ARC_FUZZ_ASSETS:-ON}" -DARC_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" >/dev/null
cmake --build "$BUILD" --target fuzz_server_requests fuzz_replay_verification -j "${ARC_FUZZ_JOBS:-4}"
cd "$BUILD"
mkdir -p corpus-requests corpus-replays
printf '{"version":0,"playedMs":1,"description":"x","bytes":"AAAA"}' > corpus-requests/save.json
printf '{"score":26780,"turns":13,"flags":1,"replay":"arc-replay 1\\ncourse Palm Island 5\\n"}' > corpus-requests/score.json
printf 'Device 0123456789abcdef0123456789abcdef.0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef' > corpus-requests/auth
printf 'ABCD-EFGH' > corpus-requests/code
cp "$ROOT"/tests/courses/replays/palm-island-5-*.replay "$ROOT"/tests/courses/replays/palm-island-1-challenge-1.replay corpus-replays/
status=0
./tests/fuzz/fuzz_server_requests -max_total_time="$DURATION" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$BUILD/" corpus-requests || status=1
./tests/fuzz/fuzz_replay_verification -max_total_time="$DURATION" -max_len=8192 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$BUILD/" corpus-replays || status=1
exit $status
