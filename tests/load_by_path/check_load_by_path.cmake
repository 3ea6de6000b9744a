# Installs the build to a fresh prefix, moves the installed tree elsewhere, and has a host with an empty
# environment load the component by its full path: both libraries must find each other from their folder.
set(work ${WORK_DIR}/load-by-path)
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${work}/installed
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "install to ${work}/installed failed")
endif()
file(RENAME ${work}/installed ${work}/moved)
execute_process(COMMAND env -i ${CLIENT} ${work}/moved/lib/libQuorvantel.Tessalind.WinRT.so
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${work})
if(failed)
  message(FATAL_ERROR "loading the moved component by its path failed:\n${output}${errors}")
endif()
message(STATUS "${output}")
