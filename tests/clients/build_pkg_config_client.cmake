# Compiles SOURCE with COMPILER, the STANDARD and WARNINGS given (as errors) and the flags
# pkg-config gives for the installed tree under PREFIX, then runs it with ARGUMENTS.
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs quorvantel-tessalind-winrt
                OUTPUT_VARIABLE package_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
if(NOT found EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find quorvantel-tessalind-winrt under ${PREFIX}")
endif()
separate_arguments(package_flags UNIX_COMMAND "${package_flags}")
separate_arguments(warnings UNIX_COMMAND "${WARNINGS}")
separate_arguments(extra_flags UNIX_COMMAND "${FLAGS}")
execute_process(COMMAND ${COMPILER} ${STANDARD} ${warnings} -Werror ${extra_flags} ${SOURCE} ${package_flags}
                        -o ${OUTPUT}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the client did not build warning-free through pkg-config")
endif()
separate_arguments(arguments UNIX_COMMAND "${ARGUMENTS}")
execute_process(COMMAND ${OUTPUT} ${arguments} RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the client failed: ${ran}")
endif()
