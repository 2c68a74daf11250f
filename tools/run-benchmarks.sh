#!/bin/sh
# Runs every benchmark program of a build (build-bench by default) under a virtual display, one
# after the other; fails when any program fails or reports a benchmark that stopped with an
# error (Google Benchmark still exits 0 then).
set -u
build=${1:-build-bench}
failed=0
log=$(mktemp)
for b in $(find "$build/tests" -type f -perm -u+x -name 'bench_*' | sort); do
    echo "== $b"
    if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$b" > "$log" 2>&1; then
        cat "$log"
        echo "run-benchmarks: $b failed"
        failed=1
        continue
    fi
    cat "$log"
    if grep -q "ERROR OCCURRED" "$log"; then
        echo "run-benchmarks: a benchmark of $b stopped with an error"
        failed=1
    fi
done
rm -f "$log"
exit $failed
