# The run folder: everything the program needs beside it, assembled in
# <build>/run. The images are drawn by tools/assetgen; default.a78 is the
# project's own cartridge from roms/ when it has been assembled.
set(TAVORO_RUN_DIR ${CMAKE_BINARY_DIR}/run CACHE INTERNAL "The staged run folder")
set(stage_stamp ${CMAKE_BINARY_DIR}/run/.staged)
set(asset_dir ${CMAKE_SOURCE_DIR}/assets)
set(stage_deps tavoro ${asset_dir}/help.txt ${CMAKE_CURRENT_SOURCE_DIR}/Stage.cmake
               ${CMAKE_CURRENT_SOURCE_DIR}/StageFiles.cmake)
if(TARGET cartridges)
  list(APPEND stage_deps cartridges)
  if(EXISTS ${CMAKE_SOURCE_DIR}/roms/default.asm)
    list(APPEND stage_deps ${CMAKE_BINARY_DIR}/roms/default.a78)
  endif()
endif()
if(TAVORO_TOOLS)
  list(APPEND stage_deps assetgen)
  set(assetgen_command COMMAND assetgen ${TAVORO_RUN_DIR})
endif()
add_custom_command(
  OUTPUT ${stage_stamp}
  COMMAND ${CMAKE_COMMAND} -DRUN_DIR=${TAVORO_RUN_DIR} -DASSETS=${asset_dir}
          -DPROGRAM=$<TARGET_FILE:tavoro> -DROMS=${CMAKE_BINARY_DIR}/roms
          -P ${CMAKE_CURRENT_SOURCE_DIR}/StageFiles.cmake
  ${assetgen_command}
  COMMAND ${CMAKE_COMMAND} -E touch ${stage_stamp}
  DEPENDS ${stage_deps}
  COMMENT "Staging the run folder in ${TAVORO_RUN_DIR}"
  VERBATIM)
add_custom_target(stage ALL DEPENDS ${stage_stamp})
