# Arc Rally assets: rasterizes the SVG art, synthesizes the sounds and music from their scores and
# copies the fonts, into ${ARC_DATA_DIR}/images, /audio and /fonts. Every file is one build rule,
# so the build system regenerates only what changed and runs the rules in parallel.
#
# Variables this file reads (all optional):
#   ARC_SOURCE_DIR   repository root                     default: the folder above this file
#   ARC_DATA_DIR     output folder                       default: ${CMAKE_BINARY_DIR}/data
#   ARC_ASSETGEN     a prebuilt host assetgen to use     default: built here from tools/assetgen
#   ARC_FONT_DIR     folder of the DejaVu fonts          default: /usr/share/fonts/truetype/dejavu
#   ARC_MUSIC_QUALITY  oggenc quality of the music       default: 0.5 (about 45 kbit/s mono)
#   ARC_FONTS        DejaVu font files to ship            default: DejaVuSans.ttf;DejaVuSans-Bold.ttf
#   ARC_SUBSET_FONTS cut the fonts down to the Latin      default: ON (needs pyftsubset from
#                    letters and punctuation the game's            Debian's fonttools; without it
#                    texts use (a tenth of the size)               the fonts are copied whole)
#   ARC_QUANTIZE_IMAGES  store PNGs with a palette        default: ON (needs pngquant; without
#                    (about a quarter of the size)                 it the PNGs stay full colour)
#
# What it provides:
#   arc_assets              custom target (part of ALL) that builds everything above
#   arc_contact_sheet       custom target writing ${CMAKE_BINARY_DIR}/contact-sheet.png
#   arc_add_assets(target)  makes `target` depend on arc_assets
#   arc_add_asset_tests()   registers the CTests "assets.audio_levels_and_loops" (the release
#                           check of the built audio) and "assets.assetgen_unit_tests"; call it
#                           after enable_testing(), and build arc_assets before running ctest
#
# The lists of what is built are resources/art/images.txt and resources/audio/audio.txt.

include_guard(GLOBAL)

if(NOT ARC_SOURCE_DIR)
    get_filename_component(ARC_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
if(NOT ARC_DATA_DIR)
    set(ARC_DATA_DIR "${CMAKE_BINARY_DIR}/data")
endif()
if(NOT ARC_FONT_DIR)
    set(ARC_FONT_DIR "/usr/share/fonts/truetype/dejavu")
endif()
if(NOT ARC_MUSIC_QUALITY)
    set(ARC_MUSIC_QUALITY 0.5)
endif()
if(NOT ARC_FONTS)
    set(ARC_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf)
endif()
option(ARC_SUBSET_FONTS "Cut the fonts down to the characters the game's texts use" ON)
option(ARC_QUANTIZE_IMAGES "Store the PNGs with a palette" ON)

set(ARC_ART_DIR "${ARC_SOURCE_DIR}/resources/art")
set(ARC_AUDIO_DIR "${ARC_SOURCE_DIR}/resources/audio")
set(ARC_ASSET_WORK_DIR "${CMAKE_BINARY_DIR}/assetgen-work")

find_program(ARC_RSVG_CONVERT rsvg-convert REQUIRED)   # Debian: librsvg2-bin
find_program(ARC_OGGENC oggenc REQUIRED)               # Debian: vorbis-tools
find_program(ARC_PNGQUANT pngquant)                    # Debian: pngquant
find_program(ARC_PYFTSUBSET pyftsubset)                # Debian: fonttools
if(ARC_QUANTIZE_IMAGES AND NOT ARC_PNGQUANT)
    message(WARNING "pngquant not found: the images are stored in full colour (about 4 times larger)")
endif()
if(ARC_SUBSET_FONTS AND NOT ARC_PYFTSUBSET)
    message(WARNING "pyftsubset not found: the fonts are copied whole (about 10 times larger)")
endif()

# --- the host tool -------------------------------------------------------------------------------
# A browser build cross-compiles, but assetgen must run on the build machine: there it is built
# as a separate host project.
set(_arc_assetgen_dependency "")
if(ARC_ASSETGEN)
    set(_arc_assetgen "${ARC_ASSETGEN}")
elseif(CMAKE_CROSSCOMPILING OR ARC_ASSETGEN_EXTERNAL)
    include(ExternalProject)
    set(_arc_assetgen_build "${CMAKE_BINARY_DIR}/assetgen-host")
    set(_arc_assetgen "${_arc_assetgen_build}/assetgen")
    ExternalProject_Add(arc_assetgen_host
        SOURCE_DIR "${ARC_SOURCE_DIR}/tools/assetgen"
        BINARY_DIR "${_arc_assetgen_build}"
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS "${_arc_assetgen}")
    set(_arc_assetgen_dependency arc_assetgen_host)
else()
    add_subdirectory("${ARC_SOURCE_DIR}/tools/assetgen" "${CMAKE_BINARY_DIR}/tools/assetgen")
    set(_arc_assetgen "$<TARGET_FILE:arc_assetgen>")
    set(_arc_assetgen_dependency arc_assetgen)
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${ARC_ART_DIR}/images.txt" "${ARC_AUDIO_DIR}/audio.txt")

# Reads a list file into `out_names`: the first word of every line, '#' starts a comment.
# With `kind` set, only lines whose first word is `kind` count, and their second word is taken.
function(_arc_read_list file kind out_names)
    file(STRINGS "${file}" lines)
    set(names "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line STREQUAL "")
            continue()
        endif()
        string(REGEX REPLACE "[ \t]+" ";" words "${line}")
        list(GET words 0 first)
        if(kind STREQUAL "")
            list(APPEND names "${first}")
        elseif(first STREQUAL kind)
            list(GET words 1 second)
            list(APPEND names "${second}")
        endif()
    endforeach()
    set(${out_names} "${names}" PARENT_SCOPE)
endfunction()

# --- images ----------------------------------------------------------------------------------------
_arc_read_list("${ARC_ART_DIR}/images.txt" "" _arc_images)
set(_arc_image_outputs "")
foreach(name IN LISTS _arc_images)
    set(source "${ARC_ART_DIR}/${name}.svg")
    set(output "${ARC_DATA_DIR}/images/${name}.png")
    get_filename_component(output_dir "${output}" DIRECTORY)
    if(ARC_QUANTIZE_IMAGES AND ARC_PNGQUANT)
        # A palette of at most 256 colours suits flat cartoon art and quarters the download.
        set(full "${ARC_ASSET_WORK_DIR}/images/${name}.png")
        get_filename_component(full_dir "${full}" DIRECTORY)
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}" "${full_dir}"
            COMMAND "${ARC_RSVG_CONVERT}" --output "${full}" "${source}"
            COMMAND "${ARC_PNGQUANT}" --force --quality 0-90 --speed 3 --strip --output "${output}" -- "${full}"
            DEPENDS "${source}"
            COMMENT "Rasterizing ${name}"
            VERBATIM)
    else()
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${output_dir}"
            COMMAND "${ARC_RSVG_CONVERT}" --output "${output}" "${source}"
            DEPENDS "${source}"
            COMMENT "Rasterizing ${name}"
            VERBATIM)
    endif()
    list(APPEND _arc_image_outputs "${output}")
endforeach()

set(_arc_manifest "${ARC_DATA_DIR}/images/manifest.txt")
add_custom_command(OUTPUT "${_arc_manifest}"
    COMMAND "${_arc_assetgen}" manifest "${ARC_ART_DIR}/images.txt" "${ARC_DATA_DIR}/images" "${_arc_manifest}"
    DEPENDS ${_arc_image_outputs} "${ARC_ART_DIR}/images.txt" ${_arc_assetgen_dependency}
    COMMENT "Writing the image manifest"
    VERBATIM)

# --- sounds and music ------------------------------------------------------------------------------
_arc_read_list("${ARC_AUDIO_DIR}/audio.txt" "sound" _arc_sounds)
_arc_read_list("${ARC_AUDIO_DIR}/audio.txt" "loop" _arc_loops)
_arc_read_list("${ARC_AUDIO_DIR}/audio.txt" "music" _arc_music)
set(_arc_audio_outputs "")
# The browser build ships its one-shot sounds as OGG to keep the download small; loops stay WAV so
# that their wrap is sample-exact.
option(ARC_SOUNDS_AS_OGG "Encode the one-shot sounds as OGG instead of WAV" OFF)
if(ARC_SOUNDS_AS_OGG)
    foreach(name IN LISTS _arc_sounds)
        set(wav "${ARC_ASSET_WORK_DIR}/${name}.wav")
        set(output "${ARC_DATA_DIR}/audio/${name}.ogg")
        add_custom_command(OUTPUT "${wav}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${ARC_ASSET_WORK_DIR}"
            COMMAND "${_arc_assetgen}" synth "${ARC_AUDIO_DIR}/sounds/${name}.score" "${wav}"
            DEPENDS "${ARC_AUDIO_DIR}/sounds/${name}.score" ${_arc_assetgen_dependency}
            COMMENT "Synthesizing ${name}"
            VERBATIM)
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${ARC_DATA_DIR}/audio"
            COMMAND "${ARC_OGGENC}" --quiet --quality 3 --output "${output}" "${wav}"
            DEPENDS "${wav}"
            COMMENT "Encoding ${name}.ogg"
            VERBATIM)
        list(APPEND _arc_audio_outputs "${output}")
    endforeach()
    set(_arc_wav_sounds ${_arc_loops})
else()
    set(_arc_wav_sounds ${_arc_sounds} ${_arc_loops})
endif()
foreach(name IN LISTS _arc_wav_sounds)
    set(output "${ARC_DATA_DIR}/audio/${name}.wav")
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${ARC_DATA_DIR}/audio"
        COMMAND "${_arc_assetgen}" synth "${ARC_AUDIO_DIR}/sounds/${name}.score" "${output}"
        DEPENDS "${ARC_AUDIO_DIR}/sounds/${name}.score" ${_arc_assetgen_dependency}
        COMMENT "Synthesizing ${name}"
        VERBATIM)
    list(APPEND _arc_audio_outputs "${output}")
endforeach()
foreach(name IN LISTS _arc_music)
    set(wav "${ARC_ASSET_WORK_DIR}/${name}.wav")
    set(output "${ARC_DATA_DIR}/audio/${name}.ogg")
    add_custom_command(OUTPUT "${wav}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${ARC_ASSET_WORK_DIR}"
        COMMAND "${_arc_assetgen}" synth "${ARC_AUDIO_DIR}/music/${name}.score" "${wav}"
        DEPENDS "${ARC_AUDIO_DIR}/music/${name}.score" ${_arc_assetgen_dependency}
        COMMENT "Synthesizing ${name}"
        VERBATIM)
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${ARC_DATA_DIR}/audio"
        COMMAND "${ARC_OGGENC}" --quiet --quality ${ARC_MUSIC_QUALITY} --output "${output}" "${wav}"
        DEPENDS "${wav}"
        COMMENT "Encoding ${name}.ogg"
        VERBATIM)
    list(APPEND _arc_audio_outputs "${output}")
endforeach()

# --- fonts -----------------------------------------------------------------------------------------
# Every text of the game is English or Swedish: Latin-1 and Latin Extended-A, dashes, quotes,
# the ellipsis and a few symbols (the on-screen keyboard's shift and backspace among them) cover them all.
set(_arc_font_characters "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+21E7,U+2212,U+232B,U+2605,U+2713")
set(_arc_font_outputs "")
foreach(font IN LISTS ARC_FONTS)
    set(output "${ARC_DATA_DIR}/fonts/${font}")
    if(ARC_SUBSET_FONTS AND ARC_PYFTSUBSET)
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${ARC_DATA_DIR}/fonts"
            COMMAND "${ARC_PYFTSUBSET}" "${ARC_FONT_DIR}/${font}" "--unicodes=${_arc_font_characters}"
                    "--layout-features=*" "--output-file=${output}"
            DEPENDS "${ARC_FONT_DIR}/${font}"
            COMMENT "Subsetting ${font}"
            VERBATIM)
    else()
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -E copy "${ARC_FONT_DIR}/${font}" "${output}"
            DEPENDS "${ARC_FONT_DIR}/${font}"
            COMMENT "Copying ${font}"
            VERBATIM)
    endif()
    list(APPEND _arc_font_outputs "${output}")
endforeach()

add_custom_target(arc_assets ALL DEPENDS "${_arc_manifest}" ${_arc_image_outputs} ${_arc_audio_outputs}
    ${_arc_font_outputs})

# --- contact sheet: every image with its name, for looking the art over ---------------------------
set(_arc_sheet_svg "${CMAKE_BINARY_DIR}/contact-sheet.svg")
set(_arc_sheet_png "${CMAKE_BINARY_DIR}/contact-sheet.png")
file(RELATIVE_PATH _arc_sheet_href "${CMAKE_BINARY_DIR}" "${ARC_DATA_DIR}/images")
add_custom_command(OUTPUT "${_arc_sheet_png}"
    COMMAND "${_arc_assetgen}" sheet "${ARC_ART_DIR}/images.txt" "${ARC_DATA_DIR}/images" "${_arc_sheet_svg}"
            "${_arc_sheet_href}/"
    COMMAND "${ARC_RSVG_CONVERT}" --output "${_arc_sheet_png}" "${_arc_sheet_svg}"
    DEPENDS "${_arc_manifest}" ${_arc_image_outputs} ${_arc_assetgen_dependency}
    COMMENT "Drawing the contact sheet"
    VERBATIM)
add_custom_target(arc_contact_sheet DEPENDS "${_arc_sheet_png}")

function(arc_add_assets target)
    add_dependencies(${target} arc_assets)
endfunction()

# The release check of the audio: levels below -1 dBFS, music loudness within 2 dB, loops that
# wrap without a click. It reads the built files, so build arc_assets first.
set_property(GLOBAL PROPERTY ARC_AUDIO_CHECK_COMMAND
    "${_arc_assetgen}" check "${ARC_AUDIO_DIR}/audio.txt" "${ARC_DATA_DIR}/audio")
function(arc_add_asset_tests)
    get_property(command GLOBAL PROPERTY ARC_AUDIO_CHECK_COMMAND)
    add_test(NAME assets.audio_levels_and_loops COMMAND ${command})
    if(TARGET arc_assetgen_tests)
        add_test(NAME assets.assetgen_unit_tests COMMAND arc_assetgen_tests)
    endif()
endfunction()
