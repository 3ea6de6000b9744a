# Compiles SOURCE against PREFIX/include and PREFIX/lib alone (no path into the source
# tree), then runs it; fails when either step does.
separate_arguments(extra_flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND ${COMPILER} -std=c++20 -Wall -Wextra -Werror ${extra_flags} -I${PREFIX}/include ${SOURCE}
          -L${PREFIX}/lib -lQuorvantel.Tessalind.WinRT -lQuorvantel.Tessalind.Platform -Wl,-rpath,${PREFIX}/lib
          -o ${OUTPUT}
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the client did not build against the installed headers")
endif()
execute_process(COMMAND ${OUTPUT} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed client failed: ${ran}")
endif()
