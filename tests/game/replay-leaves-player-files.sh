#!/bin/sh
# A replay never touches a player's files: with --data-dir and --config-dir pointing at a player's
# folders (a save file, its backup, preferences), `arcrally replay` plays the race and afterwards
# every file there is as it was, and no file has been added.
#   usage: replay-leaves-player-files.sh ARCRALLY REPLAY SAVEFILE
set -eu
GAME="$1"; REPLAY="$2"; SAVE="$3"
WORK="$(mktemp -d /tmp/arc-replay-player-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/data" "$WORK/config"
cp "$SAVE" "$WORK/data/gamesave"
cp "$SAVE" "$WORK/data/gamesave.bak"
printf 'languagePreference=sv\n' > "$WORK/config/preferences"
snapshot() { (cd "$WORK" && find data config -type f | sort | xargs sha256sum); }
BEFORE="$(snapshot)"
"$GAME" replay "$REPLAY" --data-dir "$WORK/data" --config-dir "$WORK/config" > "$WORK/out.json"
grep -q '"ending":"finished"' "$WORK/out.json" || { echo "the replay did not finish: $(cat "$WORK/out.json")"; exit 1; }
AFTER="$(snapshot)"
if [ "$BEFORE" != "$AFTER" ]; then
    echo "the replay changed the player's folders:"
    echo "before:"; echo "$BEFORE"; echo "after:"; echo "$AFTER"
    exit 1
fi
echo "the player's files are untouched"
