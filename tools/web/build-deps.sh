#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, FreeType, SDL2_ttf, Box2D, libxml2) as static
# WebAssembly libraries from Debian's source packages, into a cache outside any build tree, and
# prints the install prefix on stdout (everything else goes to stderr).
#
#   tools/web/build-deps.sh            build what is missing or out of date
#   ARC_WEB_CACHE=/some/dir ...        cache folder (default ~/.cache/arcrally/webdeps)
#   ARC_WEB_REFRESH=1 ...              refresh the source package lists first
#   ARC_WEB_JOBS=N ...                 parallel jobs (default: number of cores)
#
# Each library has a stamp file holding its source version and build recipe; a library whose stamp
# matches is skipped, so a second run takes seconds and needs no network.
# shellcheck disable=SC2034  # the recipe arrays below are read by name (local -n)
set -euo pipefail
shopt -s inherit_errexit

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CACHE=${ARC_WEB_CACHE:-$HOME/.cache/arcrally/webdeps}
PREFIX=$CACHE/prefix
JOBS=${ARC_WEB_JOBS:-$(nproc)}
APT_DIR=$CACHE/apt
SRC_DIR=$CACHE/src
BUILD_DIR=$CACHE/build
STAMP_DIR=$PREFIX/.stamps
LOG_DIR=$CACHE/logs
# Files of ours that recipes read are copied here, so a build does not depend on the checkout's
# folder (CI builds from a fresh clone elsewhere, and must still find the libraries up to date).
RECIPE_DIR=$CACHE/recipe

# The toolchain: Debian's emscripten, what dpkg-source needs to unpack source packages, and what
# toolchain.cmake and ArcWeb.cmake expect (the stb headers, rsvg-convert for the icons).
PACKAGES=(emscripten dpkg-dev xz-utils cmake make python3 libstb-dev librsvg2-bin)

# Optimisation shared by every library; the game's own code may choose differently.
OPT_FLAGS="-O2"

# emscripten's JS optimizer needs Debian's acorn, which lives outside node's default search path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

Say() { printf '[web-deps] %s\n' "$*" >&2; }

InstallPackages() {
    "$HERE/apt-install.sh" "${PACKAGES[@]}"
}

# --- Private apt configuration: deb-src twins of the machine's sources; nothing under /etc changes.

# One-line sources: every "deb" line becomes a "deb-src" line.
DebSrcFromList() {
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$1"
}

# deb822 sources: a stanza of binary packages becomes a stanza of source packages.
DebSrcFromDeb822() {
    sed -E 's/^Types:.*$/Types: deb-src/I' "$1"
}

WritePrivateAptConfig() {
    mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
    : >"$APT_DIR/sources.list"
    rm -f "$APT_DIR"/sources.list.d/*
    local f
    if [ -f /etc/apt/sources.list ]; then DebSrcFromList /etc/apt/sources.list >>"$APT_DIR/sources.list"; fi
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && DebSrcFromList "$f" >>"$APT_DIR/sources.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && DebSrcFromDeb822 "$f" >"$APT_DIR/sources.list.d/$(basename "$f")"
    done
    return 0
}

AptOptions() {
    local opts=(-o "Dir::Etc::SourceList=$APT_DIR/sources.list"
        -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d"
        -o "Dir::State::Lists=$APT_DIR/lists"
        -o "Dir::Cache=$APT_DIR/cache"
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
        -o "Debug::NoLocking=1")
    # apt's download user cannot enter a private home folder; root downloads for itself instead.
    [ "$(id -u)" -eq 0 ] && opts+=(-o "APT::Sandbox::User=root")
    printf '%s\n' "${opts[@]}"
}

PrivateApt() {
    local opts
    mapfile -t opts < <(AptOptions)
    "$@" "${opts[@]}"
}

RefreshSourceLists() {
    WritePrivateAptConfig
    Say "refreshing source package lists"
    # A third-party repository without sources only warns; the packages we need are Debian's.
    PrivateApt apt-get update -q >"$LOG_DIR/apt-update.log" 2>&1 ||
        Say "apt-get update reported problems (see $LOG_DIR/apt-update.log)"
}

HaveSourceLists() {
    compgen -G "$APT_DIR/lists/*Sources*" >/dev/null
}

# The version apt-get source would fetch for a source package, read from the private lists.
SourceVersion() {
    local dsc
    dsc=$(PrivateApt apt-get source --print-uris -qq "$1" 2>/dev/null | grep -o "[^/' ]*\.dsc" | head -n1)
    [ -n "$dsc" ] || { Say "no source package '$1' in the lists"; return 1; }
    dsc=${dsc%.dsc}
    dsc=${dsc#*_}
    # The URI is percent-encoded ('+' arrives as %2b).
    printf '%b\n' "${dsc//%/\\x}"
}

# Downloads and unpacks a source package (with Debian's patches applied) once; prints its folder.
FetchSource() {
    local pkg=$1 version=$2 dest=$SRC_DIR/$1_$2
    if [ ! -f "$dest/.unpacked" ]; then
        Say "fetching source package $pkg $version"
        mkdir -p "$SRC_DIR/download"
        (cd "$SRC_DIR/download" && PrivateApt apt-get source --download-only -q "$pkg") >&2
        rm -rf "$dest"
        dpkg-source --no-check -x "$SRC_DIR/download/${pkg}_${version}.dsc" "$dest" >&2
        touch "$dest/.unpacked"
    fi
    printf '%s\n' "$dest"
}

# --- Builds. Every library goes through CMake with emscripten's toolchain file.

CommonCMakeArgs() {
    printf '%s\n' -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_C_FLAGS_RELEASE=$OPT_FLAGS -DNDEBUG" \
        "-DCMAKE_CXX_FLAGS_RELEASE=$OPT_FLAGS -DNDEBUG" \
        "-DCMAKE_INSTALL_PREFIX=$PREFIX" \
        "-DCMAKE_FIND_ROOT_PATH=$PREFIX" \
        "-DCMAKE_PREFIX_PATH=$PREFIX" \
        -DCMAKE_INSTALL_LIBDIR=lib \
        -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TESTING=OFF \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
}

# Configures, builds and installs one source tree; the log stays in the cache for inspection.
CMakeBuild() {
    local name=$1 src=$2
    shift 2
    local build=$BUILD_DIR/$name log=$LOG_DIR/$name.log common
    mapfile -t common < <(CommonCMakeArgs)
    rm -rf "$build"
    Say "building $name (log: $log)"
    if ! {
        emcmake cmake -S "$src" -B "$build" -G "Unix Makefiles" "${common[@]}" "$@" &&
            cmake --build "$build" -j "$JOBS" &&
            cmake --install "$build"
    } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        Say "building $name failed (log: $log)"
        return 1
    fi
    rm -rf "$build"
}

# The game plays sound through OpenAL and reads touches, keys and the mouse only, so SDL's own
# audio, joystick, haptic, sensor and power subsystems stay out.
SDL2_ARGS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF)
# TrueType only: no HarfBuzz shaping, no PNG colour glyphs, no compressed font formats.
FREETYPE_ARGS=(-DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
    "-DCMAKE_C_FLAGS=-DFT_CONFIG_MODULES_H=\\\"$RECIPE_DIR/freetype-modules.h\\\"")
FREETYPE_INPUTS=("$RECIPE_DIR/freetype-modules.h")
SDL2TTF_ARGS=(-DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
    "-DSDL2_DIR=$PREFIX/lib/cmake/SDL2")
# Box2D is compiled with exceptions so that a game callback may throw through a world step.
BOX2D_ARGS=(-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
    "-DCMAKE_CXX_FLAGS=-fexceptions")
# The game reads its XML forward-only with xmlTextReader and never validates, transforms or
# writes it; the rest of libxml2 stays out (a missing function shows up as a link error).
LIBXML2_ARGS=(-DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF
    -DLIBXML2_WITH_THREADS=OFF -DLIBXML2_WITH_THREAD_ALLOC=OFF -DLIBXML2_WITH_MODULES=OFF
    -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_DEBUG=OFF
    -DLIBXML2_WITH_MEM_DEBUG=OFF -DLIBXML2_WITH_RUN_DEBUG=OFF -DLIBXML2_WITH_C14N=OFF
    -DLIBXML2_WITH_CATALOG=OFF -DLIBXML2_WITH_DOCB=OFF -DLIBXML2_WITH_HTML=OFF
    -DLIBXML2_WITH_ISO8859X=OFF -DLIBXML2_WITH_LEGACY=OFF -DLIBXML2_WITH_PATTERN=OFF
    -DLIBXML2_WITH_REGEXPS=OFF -DLIBXML2_WITH_SAX1=OFF -DLIBXML2_WITH_SCHEMAS=OFF
    -DLIBXML2_WITH_SCHEMATRON=OFF -DLIBXML2_WITH_VALID=OFF -DLIBXML2_WITH_WRITER=OFF
    -DLIBXML2_WITH_XINCLUDE=OFF -DLIBXML2_WITH_XPATH=OFF -DLIBXML2_WITH_XPTR=OFF
    # threads are off, yet 2.9.14's threads.c takes the pthread branch whenever the header exists
    -DHAVE_PTHREAD_H=)

# The stamp text of a library: what it was built from and how, including the content of the
# files of ours its recipe reads (a <LIB>_INPUTS array beside its <LIB>_ARGS).
StampText() {
    local pkg=$1 version=$2 args_var=$3 inputs_var=${3%_ARGS}_INPUTS
    local -n args=$args_var
    printf 'source %s %s\nrecipe %s %s\nemscripten %s\n' "$pkg" "$version" \
        "$OPT_FLAGS" "${args[*]}" "$(cat /usr/share/emscripten/emscripten-version.txt)"
    if declare -p "$inputs_var" >/dev/null 2>&1; then
        local -n inputs=$inputs_var
        sha256sum "${inputs[@]}" | cut -d ' ' -f 1
    fi
}

# Builds one library unless its stamp already records this source version and recipe.
# Sources are fetched by PrepareLibrary beforehand, so builds may run side by side.
BuildLibrary() {
    local name=$1 pkg=$2 args_var=$3
    local -n args=$args_var
    local version expected started=$SECONDS
    version=$(SourceVersion "$pkg")
    expected=$(StampText "$pkg" "$version" "$args_var")
    if [ -f "$STAMP_DIR/$name.stamp" ] && [ "$(cat "$STAMP_DIR/$name.stamp")" = "$expected" ]; then
        Say "$name $version is up to date"
        return 0
    fi
    CMakeBuild "$name" "$SRC_DIR/${pkg}_$version" "${args[@]}"
    printf '%s\n' "$expected" >"$STAMP_DIR/$name.stamp"
    Say "$name $version built in $((SECONDS - started)) s"
}

# Fetches the source of a library that needs building; apt's downloads run one at a time.
PrepareLibrary() {
    local name=$1 pkg=$2 args_var=$3 version
    version=$(SourceVersion "$pkg")
    if [ ! -f "$STAMP_DIR/$name.stamp" ] ||
        [ "$(cat "$STAMP_DIR/$name.stamp")" != "$(StampText "$pkg" "$version" "$args_var")" ]; then
        FetchSource "$pkg" "$version" >/dev/null
    fi
}

# Runs BuildLibrary for each "name pkg args" triple at once: CMake's configure checks run one
# compiler at a time and dominate the cold build, so side by side they share the cores.
BuildInParallel() {
    local pids=() spec failed=0 pid
    for spec in "$@"; do
        # shellcheck disable=SC2086
        BuildLibrary $spec &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    return $failed
}

# The stb headers are reached through a folder of our own: emcc must never search /usr/include.
# Both <stb_image.h> (with include/stb on the path, as Debian's stb.pc has it) and
# <stb/stb_image.h> resolve. There is no stb library here: the game compiles the implementations.
LinkStbHeaders() {
    local dir=$PREFIX/include/stb h
    mkdir -p "$dir" "$PREFIX/lib/pkgconfig"
    for h in /usr/include/stb/*.h; do ln -sfn "$h" "$dir/$(basename "$h")"; done
    printf '%s\n' "includedir=$dir" "" "Name: stb" "Description: stb headers for the browser build" \
        "Version: 0.0" "Cflags: -I\${includedir}" >"$PREFIX/lib/pkgconfig/stb.pc"
}

# SDL2_ttf's CMake build writes a pkg-config file only for a shared library; the game's CMake asks
# pkg-config for "SDL2_ttf" on the desktop and in the browser alike, so the prefix answers too.
WriteSdl2TtfPkgConfig() {
    printf '%s\n' "prefix=$PREFIX" "libdir=\${prefix}/lib" "includedir=\${prefix}/include" "" \
        "Name: SDL2_ttf" "Description: SDL2_ttf for the browser build (static)" \
        "Version: $(SourceVersion libsdl2-ttf | sed 's/[+~-].*//')" "Requires: sdl2 freetype2" \
        "Libs: -L\${libdir} -lSDL2_ttf" "Cflags: -I\${includedir}/SDL2" >"$PREFIX/lib/pkgconfig/SDL2_ttf.pc"
}

Main() {
    InstallPackages
    mkdir -p "$SRC_DIR" "$BUILD_DIR" "$STAMP_DIR" "$LOG_DIR" "$PREFIX" "$RECIPE_DIR"
    cp "$HERE/freetype-modules.h" "$RECIPE_DIR/"
    if [ "${ARC_WEB_REFRESH:-0}" = 1 ] || ! HaveSourceLists; then RefreshSourceLists; fi
    local started=$SECONDS spec
    local libraries=("sdl2 libsdl2 SDL2_ARGS" "freetype freetype FREETYPE_ARGS"
        "box2d box2d BOX2D_ARGS" "libxml2 libxml2 LIBXML2_ARGS" "sdl2_ttf libsdl2-ttf SDL2TTF_ARGS")
    for spec in "${libraries[@]}"; do
        # shellcheck disable=SC2086
        PrepareLibrary $spec
    done
    BuildInParallel "${libraries[@]:0:4}"
    # SDL2_ttf is configured against the SDL2 and FreeType installed just before it.
    BuildInParallel "${libraries[4]}"
    LinkStbHeaders
    WriteSdl2TtfPkgConfig
    Say "dependencies ready in $((SECONDS - started)) s"
    printf '%s\n' "$PREFIX"
}

# Sourced (tools/box2d-source.sh), it only defines the functions above.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then Main "$@"; fi
