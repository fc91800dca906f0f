# The browser build: the same rooms as the desktop, platform/gl's drawing on OpenGL ES 3 (WebGL 2) without
# its SDL window, the browser backend (platform/web) and the page's entry (app/web). Output in the build
# folder: index.html, velmora.js, velmora.wasm and velmora.data (the packaged content and the HUD's font).

# The SDL window, the virtual display and the mouse injector are the desktop's; the canvas replaces them.
get_target_property(gl_sources velmora_platform_gl SOURCES)
list(FILTER gl_sources EXCLUDE REGEX "/(GameWindow|VirtualDisplay|MouseInjector)\\.cpp$")
set_property(TARGET velmora_platform_gl PROPERTY SOURCES ${gl_sources})
target_compile_definitions(velmora_platform_gl PUBLIC VELMORA_GLES=1)
# The page plays one player on one thread: the simulator's thread pool stays on the desktop.
get_target_property(bot_sources velmora_bot SOURCES)
list(FILTER bot_sources EXCLUDE REGEX "/(ThreadPool|Simulation)\\.cpp$")
set_property(TARGET velmora_bot PROPERTY SOURCES ${bot_sources})

velmora_room(platform_web platform/web platform_core platform_render platform_resources platform_ui platform_input
             platform_sdk platform_store platform_gl)
velmora_link_room_deps()

set(VELMORA_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "The HUD's font, packaged")
if(NOT EXISTS "${VELMORA_WEB_FONT}")
  message(FATAL_ERROR "${VELMORA_WEB_FONT} is missing (fonts-dejavu-core)")
endif()

add_executable(velmora_web "${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp")
velmora_link_rooms(velmora_web ${VELMORA_ROOMS})
set_target_properties(velmora_web PROPERTIES OUTPUT_NAME velmora SUFFIX ".js")
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
set(web_pre "${CMAKE_SOURCE_DIR}/platform/web/Page.js")
set_property(TARGET velmora_web APPEND PROPERTY LINK_DEPENDS ${web_content} ${web_pre}
                                          "${CMAKE_SOURCE_DIR}/platform/web/index.html")
target_link_options(
  velmora_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sDISABLE_EXCEPTION_CATCHING=0 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[_main,_velmora_profile_json,_velmora_save_idle,_velmora_audio_json]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,UTF8ToString]"
  "SHELL:--pre-js ${web_pre}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${VELMORA_WEB_FONT}@/fonts/DejaVuSans.ttf")
add_custom_command(
  TARGET velmora_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/platform/web/index.html"
          "${CMAKE_CURRENT_BINARY_DIR}/index.html")

# Tests of the browser build's own pieces, run by Node (scripts/web test): the standard library additions
# (platform/web/compat) under the game's number formatting, and the page's services. GoogleTest is compiled
# from the source that Debian's googletest package ships.
set(VELMORA_WEB_GTEST "/usr/src/googletest/googletest" CACHE PATH "GoogleTest's sources")
if(EXISTS "${VELMORA_WEB_GTEST}/src/gtest-all.cc")
  add_library(velmora_web_gtest STATIC "${VELMORA_WEB_GTEST}/src/gtest-all.cc" "${VELMORA_WEB_GTEST}/src/gtest_main.cc")
  target_include_directories(velmora_web_gtest PRIVATE "${VELMORA_WEB_GTEST}")
  target_include_directories(velmora_web_gtest SYSTEM PUBLIC "${VELMORA_WEB_GTEST}/include")
  target_compile_definitions(velmora_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
  target_compile_options(velmora_web_gtest PRIVATE -w)
  file(GLOB web_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/platform/web/*.cpp")
  add_executable(tests_web ${web_tests} "${CMAKE_SOURCE_DIR}/tests/platform/core/FormatTest.cpp")
  velmora_link_rooms(tests_web platform_core platform_web)
  target_link_libraries(tests_web PRIVATE velmora_web_gtest)
  set_target_properties(tests_web PROPERTIES SUFFIX ".js")
  # One file that Node runs as it is: the module inlined, the exit status passed on.
  target_link_options(tests_web PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                      -sDISABLE_EXCEPTION_CATCHING=0 -lidbfs.js)
endif()
