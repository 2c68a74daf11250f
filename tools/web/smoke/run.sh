#!/usr/bin/env bash
# Builds the toolchain probe for the browser and runs it in headless Chromium as a phone.
#   tools/web/smoke/run.sh [BUILD_DIR]     (default: build-web-probe/smoke in the checkout)
# Prints the checks, the download size and the time to the first frame; exits non-zero on a
# failed check. The screenshot lands in BUILD_DIR/smoke-screenshot.png.
set -euo pipefail
shopt -s inherit_errexit

WEB=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROOT=$(cd "$WEB/../.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build-web-probe/smoke}")

"$WEB/build-deps.sh" >/dev/null
"$WEB/apt-install.sh" chromium fonts-dejavu-core
# Debian's nodejs comes without npm; a node that brings its own needs nothing more.
command -v npm >/dev/null || "$WEB/apt-install.sh" npm

cmake -S "$WEB/smoke" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$WEB/toolchain.cmake" >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

cd "$WEB/browser-test"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund
fi
node smoke-test.mjs "$BUILD" "$BUILD/smoke-screenshot.png"
