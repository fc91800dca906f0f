# The committed level scene, mesh assets, pictures and sounds are what the generators write now: runs
# velmora-content, velmora-icons and velmora-sounds into WORK_DIR and compares every file with CONTENT_DIR
# (nothing in the checkout is touched).
#   cmake -DCONTENT_TOOL=... -DICONS_TOOL=... -DSOUNDS_TOOL=... -DCONTENT_DIR=.../content -DWORK_DIR=...
#         -P CheckGenerated.cmake
foreach(var CONTENT_TOOL ICONS_TOOL SOUNDS_TOOL CONTENT_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckGenerated: ${var} is not set")
  endif()
endforeach()

cmake_minimum_required(VERSION 3.25)

set(scene "scenes/Level_00001.json")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

foreach(step "${CONTENT_TOOL};--out;${WORK_DIR}/${scene};--no-check" "${ICONS_TOOL};--out;${WORK_DIR}"
     "${SOUNDS_TOOL};--out;${WORK_DIR}")
  execute_process(COMMAND ${step} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "CheckGenerated: `${step}` failed (${rc}): ${err}")
  endif()
endforeach()

# The meshes, pictures and sounds: the same names on both sides, then the same bytes.
file(GLOB_RECURSE written RELATIVE "${WORK_DIR}" "${WORK_DIR}/Mesh/*" "${WORK_DIR}/Texture/*" "${WORK_DIR}/Audio/*")
file(GLOB_RECURSE committed RELATIVE "${CONTENT_DIR}" "${CONTENT_DIR}/Mesh/*" "${CONTENT_DIR}/Texture/*"
     "${CONTENT_DIR}/Audio/*")
set(problems "")
foreach(f ${committed})
  if(NOT f IN_LIST written)
    list(APPEND problems "content/${f} is in the checkout but no generator writes it")
  endif()
endforeach()
foreach(f ${scene} ${written})
  if(NOT EXISTS "${CONTENT_DIR}/${f}")
    list(APPEND problems "content/${f} is written by its generator but missing from the checkout")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/${f}" "${CONTENT_DIR}/${f}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND problems "content/${f} differs from what its generator writes now (${WORK_DIR}/${f})")
  endif()
endforeach()

list(LENGTH problems count)
if(count GREATER 0)
  list(JOIN problems "\n  " lines)
  message(FATAL_ERROR "The committed content is stale (${count}):\n  ${lines}\n"
                      "Regenerate: build/normal/tools/velmora-content && build/normal/tools/velmora-icons && "
                      "build/normal/tools/velmora-sounds, then commit.")
endif()
list(LENGTH written files)
message(STATUS "The level scene and ${files} meshes, pictures and sounds equal what their generators write")
