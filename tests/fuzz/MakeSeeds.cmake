# Seeds from one of the project's cartridges: the image plain and zipped, the
# state the runner saves after a second of play (plain and zipped), and its
# last picture.
#   cmake -DRUNNER=tavoro-run -DCARTRIDGE=x.a78 -DSEEDS=dir -P MakeSeeds.cmake
get_filename_component(name ${CARTRIDGE} NAME_WE)
get_filename_component(folder ${CARTRIDGE} DIRECTORY)
file(COPY ${CARTRIDGE} DESTINATION ${SEEDS}/cartridge)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${SEEDS}/cartridge/${name}.zip --format=zip ${name}.a78
                WORKING_DIRECTORY ${folder} RESULT_VARIABLE zipped)
# The first run also writes the picture; the second only the zipped state.
set(picture --png ${SEEDS}/png/${name}.png)
foreach(form sta zip)
  execute_process(COMMAND ${RUNNER} ${CARTRIDGE} --frames 60 --save-state ${SEEDS}/savestate/${name}.${form}
                          ${picture}
                  OUTPUT_QUIET ERROR_VARIABLE said RESULT_VARIABLE ran)
  set(picture)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "the runner failed on ${CARTRIDGE}: ${ran}\n${said}")
  endif()
endforeach()
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot zip ${CARTRIDGE}: ${zipped}")
endif()
