#!/usr/bin/env bash
# Builds the game for the browser: the page lands in BUILD_DIR/app (index.html, .js, .wasm,
# .data, manifest.webmanifest, icons), ready to be served as it is.
#   tools/web/build-game.sh [BUILD_DIR]     (default: build-web in the checkout)
# Installs the toolchain and builds the libraries first when they are missing (build-deps.sh).
# ARC_WEB_JOBS=N sets the parallel jobs (default: number of cores).
set -euo pipefail
shopt -s inherit_errexit

WEB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$WEB/../.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build-web}")
JOBS=${ARC_WEB_JOBS:-$(nproc)}

"$WEB/build-deps.sh" >/dev/null
# ccache keeps the objects between clean clones, as for the desktop build.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$WEB/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DARC_TESTS=OFF -DARC_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target arcrally arcrally-offline
# Every file of the page also precompressed, Brotli and gzip, for a server that sends the one the
# browser accepts (make serve-web does; tools/web/browser-test/serve.mjs).
"$WEB/apt-install.sh" brotli gzip
# Copies of files the build no longer makes go first.
find "$BUILD/app" -maxdepth 1 \( -name '*.br' -o -name '*.gz' \) -delete
for file in "$BUILD"/app/*; do
    case "$file" in *.br | *.gz) continue ;; esac
    [ -f "$file" ] || continue
    gzip -9 -n -k -f "$file"
    brotli -q 11 -k -f "$file"
done
echo "[web] the page is in $BUILD/app" >&2
