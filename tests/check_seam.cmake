# Fails when a component source includes a header from inside the platform library.
file(GLOB_RECURSE sources ${SOURCE_DIR}/runtime/* ${SOURCE_DIR}/resources/* ${SOURCE_DIR}/text/*
     ${SOURCE_DIR}/imaging/* ${SOURCE_DIR}/drawing/*)
foreach(source IN LISTS sources)
  file(STRINGS ${source} reaching REGEX "#include \"platform/")
  if(reaching)
    message(FATAL_ERROR "${source} reaches into the platform library: ${reaching}")
  endif()
endforeach()
