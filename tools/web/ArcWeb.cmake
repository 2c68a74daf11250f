# Packaging of the browser build, for projects configured with tools/web/toolchain.cmake.
# Include after the find_package calls:
#
#   include(tools/web/ArcWeb.cmake)
#   arc_web_app(arcrally
#     PRELOAD "${CMAKE_SOURCE_DIR}/resources@/resources"
#             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf")
#
# The app folder (OUTPUT_DIR, default the current binary folder) then holds index.html, index.js,
# index.wasm, index.data, manifest.webmanifest and the icons: serve it as it is.
include_guard(GLOBAL)

get_filename_component(ARC_WEB_PAGE_DIR "${CMAKE_CURRENT_LIST_DIR}/../../web" ABSOLUTE)
find_program(ARC_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ARC_OPTIPNG optipng)  # the icons a sixth smaller, losslessly; without it as rsvg writes them

# SDL2_ttf installs only its static target here; let the desktop's target name reach it.
if(TARGET SDL2_ttf::SDL2_ttf-static AND NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_ttf::SDL2_ttf-static)
endif()
# emscripten's FindOpenAL sets variables only; the target gives its headers (<al.h> and <AL/al.h>).
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${EMSCRIPTEN_SYSROOT}/include/AL" INTERFACE_LINK_LIBRARIES -lopenal)
endif()

# arc_web_app(<target> [OUTPUT_DIR dir] [PRELOAD src@dest ...])
# Makes <target> the page of the app: our page template, the preloaded data package, and the
# manifest with icons rasterized from web/icon.svg.
function(arc_web_app target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT_DIR" "PRELOAD")
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  set(shell "${ARC_WEB_PAGE_DIR}/shell.html")
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIR}")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${shell}" -sMINIFY_HTML=0 -sENVIRONMENT=web)
  set(link_depends "${shell}")
  foreach(item IN LISTS ARG_PRELOAD)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${item}")
    string(REGEX REPLACE "@.*$" "" source "${item}")
    list(APPEND link_depends "${source}")
  endforeach()
  # A changed data file re-packages the data on the next build.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${link_depends})
  arc_web_add_page_files(${target} "${ARG_OUTPUT_DIR}")
endfunction()

function(arc_web_add_page_files target dir)
  set(icon "${ARC_WEB_PAGE_DIR}/icon.svg")
  set(outputs "${dir}/manifest.webmanifest")
  add_custom_command(OUTPUT "${dir}/manifest.webmanifest"
    COMMAND "${CMAKE_COMMAND}" -E copy "${ARC_WEB_PAGE_DIR}/manifest.webmanifest" "${dir}/"
    DEPENDS "${ARC_WEB_PAGE_DIR}/manifest.webmanifest" VERBATIM)
  foreach(size 192 512)
    set(shrink "")
    if(ARC_OPTIPNG)
      set(shrink COMMAND "${ARC_OPTIPNG}" -quiet -o2 -strip all "${dir}/icon-${size}.png")
    endif()
    add_custom_command(OUTPUT "${dir}/icon-${size}.png"
      COMMAND "${ARC_RSVG_CONVERT}" -w ${size} -h ${size} "${icon}" -o "${dir}/icon-${size}.png"
      ${shrink}
      DEPENDS "${icon}" VERBATIM)
    list(APPEND outputs "${dir}/icon-${size}.png")
  endforeach()
  add_custom_target(${target}-page-files DEPENDS ${outputs})
  add_dependencies(${target} ${target}-page-files)
endfunction()
