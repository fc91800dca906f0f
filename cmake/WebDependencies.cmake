# The browser build's outside libraries. Header-only ones come from the build machine's Debian packages;
# SQLite, the collision library and stb are compiled to WebAssembly here from Debian's sources, which
# scripts/web unpacks into VELMORA_WEB_SOURCES (nothing else is fetched).
enable_language(C)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()
# What the browser build's standard library lacks of C++20 (platform/web/compat): found before its headers.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/compat")
# Bad input is refused through exceptions (JSON, scene files), so the page keeps catching them.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
# Routines hand over to the routine they wait on directly (a tail call): WebAssembly tail calls.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# The coroutine types are the experimental ones under their standard names (compat/coroutine).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
set(VELMORA_WEB_SOURCES "" CACHE PATH "Folder holding the unpacked Debian sources: sqlite3/, bullet/")
if(NOT EXISTS "${VELMORA_WEB_SOURCES}/sqlite3/sqlite3.c" OR NOT EXISTS "${VELMORA_WEB_SOURCES}/bullet/src")
  message(FATAL_ERROR "VELMORA_WEB_SOURCES must hold sqlite3/sqlite3.c and bullet/src (scripts/web prepares them)")
endif()

# Only the header folders we use, never the whole /usr/include: the browser has its own C library.
set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir glm nlohmann stb tweeny tiny_gltf.h)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/bootstrap installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()

add_library(glm_headers INTERFACE)
target_include_directories(glm_headers SYSTEM INTERFACE "${web_headers}")
add_library(glm::glm ALIAS glm_headers)
set_property(GLOBAL PROPERTY VELMORA_ROOM_PUBLIC_LIBS_platform_core glm::glm)

add_library(velmora_json INTERFACE)
target_include_directories(velmora_json SYSTEM INTERFACE "${web_headers}")
foreach(room platform_core platform_resources platform_sdk kit services game)
  set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_${room} velmora_json)
endforeach()

# One thread in the page: no mutexes, no worker threads.
add_library(velmora_sqlite STATIC "${VELMORA_WEB_SOURCES}/sqlite3/sqlite3.c")
target_compile_definitions(velmora_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(velmora_sqlite PRIVATE -w -O2)
target_include_directories(velmora_sqlite SYSTEM INTERFACE "${VELMORA_WEB_SOURCES}/sqlite3")
set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_store velmora_sqlite)

# The collision half of the library and its maths; the soft-body and the GImpact parts are not used.
file(GLOB_RECURSE bullet_sources "${VELMORA_WEB_SOURCES}/bullet/src/BulletCollision/*.cpp"
     "${VELMORA_WEB_SOURCES}/bullet/src/LinearMath/*.cpp")
list(FILTER bullet_sources EXCLUDE REGEX "/Gimpact/")
add_library(velmora_bullet STATIC ${bullet_sources})
target_include_directories(velmora_bullet SYSTEM PUBLIC "${VELMORA_WEB_SOURCES}/bullet/src")
target_compile_options(velmora_bullet PRIVATE -w)
set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_physics velmora_bullet)

# stb is one header per library with its code behind a switch: one translation unit holds the code.
set(stb_impl "${CMAKE_BINARY_DIR}/web-stb.c")
file(WRITE "${stb_impl}.in" "#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n"
                            "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
                            "#include <stb/stb_image_write.h>\n#include <stb/stb_truetype.h>\n")
configure_file("${stb_impl}.in" "${stb_impl}" COPYONLY)
add_library(velmora_stb STATIC "${stb_impl}")
target_include_directories(velmora_stb SYSTEM PUBLIC "${web_headers}")
target_compile_options(velmora_stb PRIVATE -w)
foreach(room platform_resources platform_gl)
  set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_${room} velmora_stb)
endforeach()

# The glTF reader is one header with its code behind a switch, like stb. Meshes carry no pictures, so it is
# built without its image loaders; the same switches reach every file that includes it.
set(gltf_impl "${CMAKE_BINARY_DIR}/web-tinygltf.cpp")
file(WRITE "${gltf_impl}.in" "#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n")
configure_file("${gltf_impl}.in" "${gltf_impl}" COPYONLY)
add_library(velmora_tinygltf STATIC "${gltf_impl}")
target_include_directories(velmora_tinygltf SYSTEM PUBLIC "${web_headers}")
target_compile_definitions(velmora_tinygltf PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE
                                                   TINYGLTF_NO_EXTERNAL_IMAGE)
target_compile_options(velmora_tinygltf PRIVATE -w)
set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_resources velmora_tinygltf)

# The sound device: emscripten's own OpenAL over the page's Web Audio, the same calls as the desktop's.
add_library(velmora_openal INTERFACE)
target_link_options(velmora_openal INTERFACE -lopenal)
target_compile_definitions(velmora_openal INTERFACE VELMORA_OPENAL=1)
set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_audio velmora_openal)
