# Settings of the browser build, included by the top-level CMakeLists.txt when
# it is configured with emscripten. The libraries come from the folder
# scripts/web-libs builds (ZANDRI_WEB_PREFIX).

set(ZANDRI_WEB_PREFIX "" CACHE PATH "Folder of the browser build's libraries (scripts/web-libs)")
if(NOT ZANDRI_WEB_PREFIX OR NOT EXISTS "${ZANDRI_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ZANDRI_WEB_PREFIX must name the folder scripts/web-libs printed; `make web` sets it")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${ZANDRI_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${ZANDRI_WEB_PREFIX}")

# The older libc++ of Debian's emscripten lacks a few C++20 headers and
# functions; the folder fills them in ahead of the library's own headers.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")
# The program reports failures with exceptions; emscripten turns them off by
# default, and every throw would then end the page.
add_compile_options(-fexceptions)
# clang 14 finds the coroutine names through the compatibility header and
# says the experimental ones go away in its next version; this one keeps them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Header-only libraries, copied into the prefix from the Debian packages.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${ZANDRI_WEB_PREFIX}/include")
set(CLI11_DIR "" CACHE INTERNAL "")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE "${ZANDRI_WEB_PREFIX}/include")
# emscripten's JavaScript optimiser needs the acorn module of Debian's
# node-acorn, in a folder node does not search by itself; the link step gets
# it (and Debian's python3 for emscripten) whoever starts the build.
find_path(ZANDRI_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ZANDRI_NODE_MODULES} EMSDK_PYTHON=/usr/bin/python3)
set(ZANDRI_WEB ON)

# The characters the game draws: printable ASCII and Latin-1, general
# punctuation, the arrows and the card suits. The fonts are cut down to them,
# which makes them most of the download no longer.
set(ZANDRI_WEB_GLYPHS "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-2195,U+2212,U+25A0-25CF,U+2605-2606,U+2660-2667,U+2713-2717,U+FFFD")
# fontTools (Debian: python3-fonttools) on Debian's own python3.
set(ZANDRI_FONT_SUBSET /usr/bin/python3 -m fontTools.subset)

# Turns `target` into the page: <binary dir>/site/index.html with its script,
# WebAssembly module and data file (fonts, assets, configuration).
function(zandri_web_page target)
  set(site ${PROJECT_BINARY_DIR}/site)
  set(fonts ${PROJECT_BINARY_DIR}/web-fonts)
  set(font_dir /usr/share/fonts/truetype/dejavu)
  set(subset_fonts "")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    add_custom_command(
      OUTPUT ${fonts}/${font}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
      COMMAND ${ZANDRI_FONT_SUBSET} ${font_dir}/${font} --unicodes=${ZANDRI_WEB_GLYPHS} --layout-features=kern,liga
              --no-hinting --desubroutinize --output-file=${fonts}/${font}
      DEPENDS ${font_dir}/${font}
      COMMENT "Cutting ${font} down to the game's characters")
    list(APPEND subset_fonts ${fonts}/${font})
  endforeach()
  add_custom_target(${target}_fonts DEPENDS ${subset_fonts})
  add_dependencies(${target} ${target}_fonts)

  set(page ${PROJECT_SOURCE_DIR}/web)
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${PROJECT_SOURCE_DIR}/config/*)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME index
    SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${site}
    LINK_DEPENDS "${page}/shell.html;${page}/page.js;${page}/library-funcs.txt;${subset_fonts};${packed}")
  target_link_options(${target} PRIVATE
    --shell-file ${page}/shell.html
    --pre-js ${page}/page.js
    # The fonts keep the paths the desktop reads them from.
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf"
    # The data folder where an installed program finds it beside itself
    # (engine/install_layout.h): the page's program stands in /bin.
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/share/zandri/assets"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/config@/share/zandri/config"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sMINIFY_HTML=0
    -sEXPORTED_FUNCTIONS=_main,_zandriSaveNow
    # Lets SDL's audio start on the page's first tap or key. The names begin
    # with '$', which the generated build files cannot pass on unchanged.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-funcs.txt)
endfunction()
