# Toolchain of the browser build: Debian's emscripten plus the static libraries that
# tools/web/build-deps.sh compiles into its cache.
#
#   tools/web/build-deps.sh
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=tools/web/toolchain.cmake
#
# find_package(SDL2), (SDL2_ttf), (box2d), (LibXml2), (Freetype) and (OpenAL) then resolve to the
# browser libraries (OpenAL is emscripten's own, over Web Audio, brought in by -lopenal); include
# tools/web/ArcWeb.cmake after them for the missing target names and the page, data and icons.
# The prefix is ARC_WEB_PREFIX, else $ARC_WEB_CACHE/prefix, else ~/.cache/arcrally/webdeps/prefix.

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT ARC_WEB_PREFIX)
  if(DEFINED ENV{ARC_WEB_PREFIX})
    set(ARC_WEB_PREFIX "$ENV{ARC_WEB_PREFIX}")
  elseif(DEFINED ENV{ARC_WEB_CACHE})
    set(ARC_WEB_PREFIX "$ENV{ARC_WEB_CACHE}/prefix")
  else()
    set(ARC_WEB_PREFIX "$ENV{HOME}/.cache/arcrally/webdeps/prefix")
  endif()
endif()
if(NOT EXISTS "${ARC_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${ARC_WEB_PREFIX}: run tools/web/build-deps.sh")
endif()
# try_compile projects read this file again; hand them the same prefix.
set(ENV{ARC_WEB_PREFIX} "${ARC_WEB_PREFIX}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ARC_WEB_PREFIX)

# Our prefix is searched before emscripten's sysroot, whose SDL2 package would download a port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${ARC_WEB_PREFIX}")
set(SDL2_DIR "${ARC_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 for the browser")
set(SDL2_ttf_DIR "${ARC_WEB_PREFIX}/lib/cmake/SDL2_ttf" CACHE PATH "SDL2_ttf for the browser")
set(box2d_DIR "${ARC_WEB_PREFIX}/lib/cmake/box2d" CACHE PATH "Box2D for the browser")

# The stb headers, linked from Debian's libstb-dev by build-deps.sh (emcc never reads /usr/include).
set(ARC_WEB_STB_INCLUDE_DIR "${ARC_WEB_PREFIX}/include/stb")
# pkg-config sees only the browser libraries (and stb), never the desktop's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${ARC_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Tests run in node; its built-in fetch would make emscripten's loader fetch local files.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch"
  CACHE STRING "Runs browser-build executables (tests) in node" FORCE)

set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
# DEFAULT_LIBRARY_FUNCS_TO_INCLUDE travels in a response file: CMake would mangle its '$' names.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-fexceptions -sALLOW_MEMORY_GROWTH=1 -lopenal -lidbfs.js @${CMAKE_CURRENT_LIST_DIR}/sdl2-js-funcs.rsp")

# emscripten's JS optimizer needs Debian's acorn, outside node's default module path.
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
