# cmake --install <build> --prefix P gives P/lib/libQuorvantel.Tessalind.WinRT.so, the platform
# library, the public headers, a pkg-config file and a CMake package (Quorvantel::Tessalind.WinRT).
include(CMakePackageConfigHelpers)

set(TESSALIND_PACKAGE QuorvantelTessalindWinRT)
set(TESSALIND_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/${TESSALIND_PACKAGE})

install(TARGETS Quorvantel.Tessalind.WinRT Quorvantel.Tessalind.Platform tessalind_abi
  EXPORT ${TESSALIND_PACKAGE}Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set_target_properties(tessalind_abi PROPERTIES EXPORT_NAME Tessalind.Abi)
set_target_properties(Quorvantel.Tessalind.WinRT PROPERTIES EXPORT_NAME Tessalind.WinRT)
set_target_properties(Quorvantel.Tessalind.Platform PROPERTIES EXPORT_NAME Tessalind.Platform)

# Clients see the binary contract and the component's interfaces (for C++, and for C in
# tessalind/c/); the platform's
# component-facing headers stay inside the build.
install(DIRECTORY include/tessalind/abi include/tessalind/component include/tessalind/c
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tessalind)
install(FILES include/Quorvantel.Tessalind.WinRT.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The header-only C++ projection: tessalind/projection.h and what it includes.
install(DIRECTORY include/tessalind/projection DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tessalind)
install(FILES include/tessalind/projection.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tessalind)

install(EXPORT ${TESSALIND_PACKAGE}Targets NAMESPACE Quorvantel:: DESTINATION ${TESSALIND_CMAKE_DIR})
configure_package_config_file(cmake/package-config.cmake.in
  ${PROJECT_BINARY_DIR}/${TESSALIND_PACKAGE}Config.cmake
  INSTALL_DESTINATION ${TESSALIND_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/${TESSALIND_PACKAGE}ConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/${TESSALIND_PACKAGE}Config.cmake
  ${PROJECT_BINARY_DIR}/${TESSALIND_PACKAGE}ConfigVersion.cmake
  DESTINATION ${TESSALIND_CMAKE_DIR})

configure_file(cmake/quorvantel-tessalind-winrt.pc.in ${PROJECT_BINARY_DIR}/quorvantel-tessalind-winrt.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorvantel-tessalind-winrt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
