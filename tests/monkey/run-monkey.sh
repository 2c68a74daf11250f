#!/bin/sh
# Runs SESSIONS random-player sessions of FRAMES frames each, JOBS at a time, seeds FIRST_SEED on.
#   usage: tests/monkey/run-monkey.sh MONKEY_SESSION SESSIONS FRAMES JOBS [FIRST_SEED]
# Each session's output goes to LOGS (default build-monkey-logs/); a session that fails (crash,
# sanitizer report, hang, unexpected error line) keeps its log as fail-SEED.log. Prints a summary
# and exits non-zero when any session failed.
set -eu
BIN="$1"; SESSIONS="$2"; FRAMES="$3"; JOBS="$4"; FIRST="${5:-1}"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
LOGS="${MONKEY_LOGS:-$ROOT/build-monkey-logs}"
mkdir -p "$LOGS"
rm -f "$LOGS"/fail-*.log "$LOGS"/done-*
export LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
LAST=$((FIRST + SESSIONS - 1))
START=$(date +%s)
seq "$FIRST" "$LAST" | xargs -P "$JOBS" -I{} sh -c '
    log="$0/run-$1.log"
    "$2" --seed "$1" --frames "$3" --quiet > "$log" 2>&1
    status=$?
    if [ "$status" -eq 0 ] && ! grep -q "runtime error:\|Sanitizer" "$log"; then
        tail -n 1 "$log" > "$0/done-$1"; rm -f "$log"
    else
        echo "monkey: the session ended with status $status" >> "$log"
        mv "$log" "$0/fail-$1.log"
    fi' "$LOGS" {} "$BIN" "$FRAMES"
END=$(date +%s)
RAN=$(ls "$LOGS" | grep -c "^done-\|^fail-" || true)
FAILED=$(ls "$LOGS" | grep -c "^fail-" || true)
SANITIZER=$(cat "$LOGS"/fail-*.log 2>/dev/null | grep -c "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" || true)
HANGS=$(cat "$LOGS"/fail-*.log 2>/dev/null | grep -c "a hang" || true)
SCENES=$(cat "$LOGS"/done-* 2>/dev/null | sed 's/.*scenes: //' | tr ',' '\n' | sed 's/^ *//' | sort -u | tr '\n' ' ')
rm -f "$LOGS"/done-*
echo "monkey: $RAN sessions of $FRAMES frames in $((END - START)) s, $FAILED failed ($SANITIZER sanitizer reports, $HANGS hangs)"
echo "monkey: scenes reached: $SCENES"
# The failures grouped by their first report, most frequent first, with one log of each.
for f in "$LOGS"/fail-*.log; do
    [ -e "$f" ] && printf '%s\t%s\n' "$(grep -m1 "monkey: unexpected\|monkey: frame\|ERROR:\|runtime error\|ended with status" "$f" || tail -n 1 "$f")" "$f"
done | sort | awk -F'\t' '{ n[$1]++; if (!($1 in first)) first[$1] = $2 }
    END { for (k in n) printf "monkey: %d x %s (e.g. %s)\n", n[k], k, first[k] }' | sort -t' ' -k2 -rn | head -n 20
[ "$FAILED" -eq 0 ]
