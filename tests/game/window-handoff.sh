#!/bin/sh
# `arcrally` carries none of the window, sound and network libraries (so that the tools and the
# headless game start fast) and hands a windowed run to `arcrally-desktop` beside it: a
# screenshot taken through `arcrally` is a picture, and without the desktop program beside it
# `arcrally` says it cannot open a window.
#   usage: window-handoff.sh ARCRALLY     (needs a display: run under xvfb-run)
set -eu
GAME="$1"
WORK="$(mktemp -d /tmp/arc-window-handoff-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

needed="$(readelf -d "$GAME" | grep NEEDED || true)"
if echo "$needed" | grep -q -i -E 'sdl|openal|curl'; then
    echo "arcrally links a desktop library itself:"; echo "$needed"; exit 1
fi

[ -n "${DISPLAY:-}" ] || { echo "no display: the windowed run is not tried"; exit 77; }
# (The GL driver's own allocations are not this test's business.)
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$GAME" --scene UiLayoutTest --frames 3 --screenshot "$WORK/shot.png" --mute \
    --data-dir "$WORK/data" --config-dir "$WORK/config" 2> "$WORK/log"
signature="$(head -c 8 "$WORK/shot.png" | od -An -tx1 | tr -d ' \n')"
[ "$signature" = "89504e470d0a1a0a" ] || { echo "no picture from the windowed run:"; cat "$WORK/log"; exit 1; }

mkdir "$WORK/alone"
cp "$GAME" "$WORK/alone/arcrally"
if "$WORK/alone/arcrally" --frames 1 2> "$WORK/alone.log"; then
    echo "a windowed run without arcrally-desktop succeeded"; exit 1
fi
grep -q "cannot open a window" "$WORK/alone.log" || { echo "unexpected failure:"; cat "$WORK/alone.log"; exit 1; }
echo "the windowed run goes through arcrally-desktop"
