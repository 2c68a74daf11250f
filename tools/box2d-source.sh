#!/usr/bin/env bash
# Prints the folder of Debian's Box2D source package (its patches applied) on stdout, fetched once
# into the cache the browser build keeps its source packages in (tools/web/build-deps.sh); later
# runs need no network. The desktop build compiles it into the programs (CMakeLists.txt), so that
# the tool program needs no C++ library of the system and starts the faster. Fails, saying why on
# stderr, when the source cannot be had.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/web/build-deps.sh"
mkdir -p "$SRC_DIR" "$LOG_DIR"
# Two build folders configured at once fetch it once.
exec 9>"$CACHE/box2d-source.lock"
flock 9
HaveSourceLists || RefreshSourceLists
FetchSource box2d "$(SourceVersion box2d)"
