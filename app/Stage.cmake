# The run folder: everything the program needs beside it, assembled in
# <build>/run. The images are drawn by tools/assetgen; default.a78 is the
# project's own cartridge from roms/ when it has been assembled, and roms/
# of the run folder holds all of the project's cartridges.
set(TAVORO_RUN_DIR ${CMAKE_BINARY_DIR}/run CACHE INTERNAL "The staged run folder")
set(stage_stamp ${CMAKE_BINARY_DIR}/stage.stamp)
set(asset_dir ${CMAKE_SOURCE_DIR}/assets)
set(stage_deps tavoro ${asset_dir}/help.txt ${CMAKE_CURRENT_SOURCE_DIR}/Stage.cmake
               ${CMAKE_CURRENT_SOURCE_DIR}/StageFiles.cmake)
# The cartridges are assembled in roms/, which is read after this folder: the
# stage depends on their target by name (resolved when the build is made).
file(GLOB cartridge_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/roms/*.asm)
foreach(source ${cartridge_sources})
  get_filename_component(name ${source} NAME_WE)
  list(APPEND stage_deps ${CMAKE_BINARY_DIR}/roms/${name}.a78)
endforeach()
# The images are part of the program: their generator is built even when
# the other tools are not (a cross build runs it through the emulator).
if(NOT TAVORO_TOOLS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tools/assetgen ${CMAKE_BINARY_DIR}/tools/assetgen)
endif()
list(APPEND stage_deps assetgen)
set(assetgen_command COMMAND assetgen ${TAVORO_RUN_DIR})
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
add_dependencies(stage cartridges)

# Installing puts the program and its run folder side by side in the prefix:
# the folder to copy onto the handheld.
install(TARGETS tavoro DESTINATION .)
install(DIRECTORY ${TAVORO_RUN_DIR}/ DESTINATION . USE_SOURCE_PERMISSIONS
        PATTERN tavoro EXCLUDE)
