# Writes the page's service worker (web/sw.js) into the app folder with the list of the page's
# files and a build name from their contents: a changed file makes a new offline copy.
#   cmake -DAPP=build-web/app -DTEMPLATE=web/sw.js -DFILES="index.html;index.js;..." -P WriteServiceWorker.cmake
set(digests "")
set(quoted "")
foreach(name IN LISTS FILES)
    if(NOT EXISTS "${APP}/${name}")
        message(FATAL_ERROR "the page has no ${name} in ${APP}")
    endif()
    file(SHA256 "${APP}/${name}" digest)
    string(APPEND digests "${name} ${digest}\n")
    list(APPEND quoted "\"${name}\"")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 ARC_WEB_BUILD)
list(JOIN quoted ", " ARC_WEB_FILES)
configure_file("${TEMPLATE}" "${APP}/sw.js" @ONLY)
