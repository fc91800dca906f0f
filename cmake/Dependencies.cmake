# Outside libraries, each given to the room that may talk to it (see DESIGN: rooms with doors).
find_package(Threads REQUIRED)

# glm is the maths vocabulary of every room.
find_package(glm CONFIG QUIET)
if(NOT TARGET glm::glm)
  add_library(glm_headers INTERFACE)
  add_library(glm::glm ALIAS glm_headers)
endif()
set_property(GLOBAL PROPERTY VELMORA_ROOM_PUBLIC_LIBS_platform_core glm::glm Threads::Threads)

find_package(nlohmann_json CONFIG REQUIRED)
# JSON stays inside .cpp files; rooms that read data link it privately.
foreach(room platform_core platform_resources platform_sdk kit game_flow services game_hud game_paint game_build game_economy game)
  set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_${room} nlohmann_json::nlohmann_json)
endforeach()

# Mesh assets are glTF binaries; only the resources room reads them (one .cpp includes the heavy header).
find_package(TinyGLTF CONFIG REQUIRED)
set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_resources TinyGLTF::TinyGLTF)

find_package(SQLite3 QUIET)
if(SQLite3_FOUND)
  set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_store SQLite::SQLite3)
endif()

find_package(Bullet QUIET)
if(BULLET_FOUND)
  add_library(velmora_bullet INTERFACE)
  target_include_directories(velmora_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(velmora_bullet INTERFACE BulletCollision LinearMath)
  if(BULLET_DEFINITIONS)
    separate_arguments(bullet_defs UNIX_COMMAND "${BULLET_DEFINITIONS}")
    target_compile_options(velmora_bullet INTERFACE ${bullet_defs})
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_physics velmora_bullet)
endif()

find_package(SDL2 QUIET)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
endif()
if(TARGET SDL2::SDL2 AND TARGET PkgConfig::EPOXY)
  set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_gl SDL2::SDL2 PkgConfig::EPOXY)
endif()

# stb: PNG reading and writing for packaged resources and screenshots.
find_library(STB_LIBRARY stb)
find_path(STB_INCLUDE_DIR stb/stb_image.h)
if(STB_LIBRARY AND STB_INCLUDE_DIR)
  add_library(velmora_stb INTERFACE)
  target_include_directories(velmora_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
  target_link_libraries(velmora_stb INTERFACE ${STB_LIBRARY})
  foreach(room platform_resources platform_gl)
    set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_${room} velmora_stb)
  endforeach()
endif()

# OpenAL: the sound device, for the audio room alone. Without it the room still builds and plays silently.
find_package(OpenAL QUIET)
if(OPENAL_FOUND)
  add_library(velmora_openal INTERFACE)
  target_link_libraries(velmora_openal INTERFACE ${OPENAL_LIBRARY})
  target_compile_definitions(velmora_openal INTERFACE VELMORA_OPENAL=1)
  set_property(GLOBAL APPEND PROPERTY VELMORA_ROOM_LIBS_platform_audio velmora_openal)
endif()
