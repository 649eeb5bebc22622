# The browser build (emscripten; scripts/web drives it): the engine with its web backend,
# the game and the browser's entry point, linked into build/web/looseends.{js,wasm}. Only
# what the page needs is built: no tests, tools or benchmarks; the baked data comes from a
# native build and is packaged by scripts/web. The libraries emscripten does not ship come
# from scripts/web-libs (LE_WEB_PREFIX); WebGL 2 and OpenAL are emscripten's own.
set(LE_WEB_PREFIX "" CACHE PATH "The libraries scripts/web-libs built")
if(NOT LE_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs LE_WEB_PREFIX (scripts/web sets it from scripts/web-libs)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${LE_WEB_PREFIX})

# Only from there: emscripten's own sysroot has an SDL2 package that asks for its port.
foreach(package SDL2 freetype SDL2_ttf box2d SndFile)
  find_package(${package} CONFIG REQUIRED PATHS ${LE_WEB_PREFIX} NO_DEFAULT_PATH)
endforeach()

# C++ exceptions carry the engine's errors (bad data, a missing asset) to where they are
# reported; emscripten leaves catching off unless asked. A routine that resumes another
# (symmetric transfer) is a tail call, which WebAssembly has as a feature of its own
# (every current browser has it).
set(le_web_flags -fexceptions -mtail-call)
add_library(le_options INTERFACE)
target_compile_options(le_options INTERFACE -Wall -Wextra -Wno-unused-parameter
  -Wno-missing-field-initializers -Wno-deprecated-experimental-coroutine ${le_web_flags})
target_link_options(le_options INTERFACE ${le_web_flags})
if(LE_WERROR)
  target_compile_options(le_options INTERFACE -Werror)
endif()
if(LE_DEVELOPMENT)
  target_compile_definitions(le_options INTERFACE LE_DEVELOPMENT=1)
endif()

# cmake/web/ fills the gaps of emscripten's C++ library (<coroutine>, to_chars of a float).
add_library(le_web_headers INTERFACE)
target_include_directories(le_web_headers SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include
  ${LE_WEB_PREFIX}/include ${LE_WEB_PREFIX}/include/stb)
target_compile_options(le_web_headers INTERFACE
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/LibcxxGaps.h>")
target_link_libraries(le_web_headers INTERFACE ${LE_WEB_PREFIX}/lib/libstb.a
  ${LE_WEB_PREFIX}/lib/libcsv.a)

# The native platform backend gives way to the web one; the entry point goes into the
# executable alone.
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/platform/sdl/SdlPlatformBackend\\.cpp$")
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/platform/web/WebMain\\.cpp$")
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(engine PUBLIC le_options le_web_headers box2d::box2d SDL2_ttf::SDL2_ttf-static
  SDL2::SDL2-static SndFile::sndfile)
set_source_files_properties(engine/platform/Platform.cpp PROPERTIES
  COMPILE_DEFINITIONS LE_APP_VERSION="${PROJECT_VERSION}")
le_unity(engine)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)
le_unity(game)

set(le_web_dir ${CMAKE_SOURCE_DIR}/engine/platform/web)
add_executable(looseends ${le_web_dir}/WebMain.cpp)
set_target_properties(looseends PROPERTIES SUFFIX ".js")
# Classes register themselves from static initialisers: every object file is kept.
target_link_libraries(looseends PRIVATE -Wl,--whole-archive game engine -Wl,--no-whole-archive)
target_link_options(looseends PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--pre-js ${le_web_dir}/WebPrefs.js" "SHELL:--pre-js ${le_web_dir}/WebOpenAl.js")
set_property(TARGET looseends APPEND PROPERTY LINK_DEPENDS
  ${le_web_dir}/WebPrefs.js ${le_web_dir}/WebOpenAl.js)
