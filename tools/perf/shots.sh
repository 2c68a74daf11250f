#!/bin/sh
# Every screenshot program of a build, into one folder, under a fixed Xvfb screen:
#   tools/perf/shots.sh BUILD_FOLDER OUT_FOLDER
# Compare two such folders with tools/perf/compare-shots.py (the pictures before and after a
# change of the drawing code must match within a few pixels).
set -eu
build=$1
out=$2
mkdir -p "$out"
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@" > /dev/null 2>>"$out/log.txt"; }
for language in language-english language-swedish; do
    run "$build/tests/game/game_shots" "$out" "$language"
    run "$build/tests/shell/menu_shots" "$out" "$language"
    run "$build/tests/player/store/store_shots" "$out" "$language"
done
for size in 540x960 720x1280; do
    for language in english swedish; do run "$build/tests/courses/course_selector_shots" "$out" "$size" "$language"; done
done
for piece in counters daily ticket diamond achievements leaderboards; do
    for language in english swedish; do run "$build/tests/player/counters/counters_preview" "$piece" "$language" "$out/counters-$piece-$language.png"; done
done
run "$build/tests/player/ads/player_ads_video_preview" "$out/video.png"
ls "$out"/*.png | wc -l
