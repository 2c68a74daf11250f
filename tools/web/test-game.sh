#!/usr/bin/env bash
# The browser part of `make test`: builds the game's page (build-game.sh) and runs
# browser-test/game-test.mjs on it in Debian's headless Chromium, dressed as a phone.
#   tools/web/test-game.sh [BUILD_DIR]     (default: build-web in the checkout)
# Skips, with a message and exit code 0, only when emscripten or Chromium cannot be installed;
# any other trouble fails. The screenshot lands in BUILD_DIR/browser-test/screenshot.png.
# ARC_SERVER names the arcrally-server the page signs in on (default: build-test's, when built).
# ARC_DESKTOP_GAME=path/to/arcrally (make test sets it) also plays the replay recorded in the
# page on the desktop build: the same race must give the same lap in both.
set -euo pipefail
shopt -s inherit_errexit

WEB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$WEB/../.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build-web}")
if [ -z "${ARC_SERVER:-}" ] && [ -x "$ROOT/build-test/arcrally-server" ]; then ARC_SERVER=$ROOT/build-test/arcrally-server; fi
export ARC_SERVER=${ARC_SERVER:+$(realpath "$ARC_SERVER")}

# Everything the browser build and its test need from Debian; npm only where node came without it
# (a node that brings its own npm would conflict with Debian's).
mapfile -t packages < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$WEB/apt-packages.txt")
command -v npm >/dev/null || packages+=(npm)
if ! "$WEB/apt-install.sh" "${packages[@]}" </dev/null; then
    echo "[web] SKIPPED the browser test: could not install ${packages[*]} (no network, or no root/sudo?)" >&2
    exit 0
fi

started=$SECONDS
"$WEB/build-game.sh" "$BUILD"
echo "[web] page built in $((SECONDS - started)) s" >&2

cd "$WEB/browser-test"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --prefer-offline </dev/null
fi
mkdir -p "$BUILD/browser-test"
timeout 300 node game-test.mjs "$BUILD/app" "$BUILD/browser-test/screenshot.png" </dev/null
