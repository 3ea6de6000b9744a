# The HTML reference of the public headers, made with Doxygen when it is installed
# (Debian's doxygen), built with everything else and installed under share/doc.
find_package(Doxygen)
option(TESSALIND_BUILD_REFERENCE "Build the HTML reference of the public headers with Doxygen" ${DOXYGEN_FOUND})
if(NOT TESSALIND_BUILD_REFERENCE)
  return()
endif()
if(NOT DOXYGEN_FOUND)
  message(FATAL_ERROR "TESSALIND_BUILD_REFERENCE needs doxygen (apt-get install doxygen)")
endif()

set(DOXYGEN_PROJECT_NAME "Quorvantel.Tessalind.WinRT")
set(DOXYGEN_PROJECT_BRIEF "2D drawing, text and imaging as Windows Runtime classes, on Linux")
set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/reference)
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_EXTRACT_ALL YES)
set(DOXYGEN_QUIET YES)
# The first sentence of a comment is its brief description.
set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
set(DOXYGEN_WARN_IF_UNDOCUMENTED NO)
set(DOXYGEN_FULL_PATH_NAMES YES)
set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR}/include)
set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/guide.md)
set(DOXYGEN_IMAGE_PATH ${PROJECT_SOURCE_DIR}/docs/guide)
set(DOXYGEN_EXCLUDE_PATTERNS "*/include/tessalind/platform/*")
set(DOXYGEN_ENABLE_PREPROCESSING YES)
set(DOXYGEN_MACRO_EXPANSION YES)
set(DOXYGEN_EXPAND_ONLY_PREDEF YES)
set(DOXYGEN_PREDEFINED "TESSALIND_EXPORT=")
set(DOXYGEN_SORT_MEMBER_DOCS NO)
doxygen_add_docs(tessalind_reference
  ${PROJECT_SOURCE_DIR}/docs/guide.md
  ${PROJECT_SOURCE_DIR}/include/tessalind/projection.h
  ${PROJECT_SOURCE_DIR}/include/tessalind/projection
  ${PROJECT_SOURCE_DIR}/include/Quorvantel.Tessalind.WinRT.h
  ${PROJECT_SOURCE_DIR}/include/tessalind/component
  ${PROJECT_SOURCE_DIR}/include/tessalind/abi
  ALL
  COMMENT "The HTML reference (Doxygen)")
install(DIRECTORY ${PROJECT_BINARY_DIR}/reference/html/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/reference)
