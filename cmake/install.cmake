# Installs the library, its public headers under include/textwin/, a CMake
# package (find_package(textwin), target textwin::textwin) and textwin.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TEXTWIN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/textwin)
set(TEXTWIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/textwin)

target_include_directories(textwin PUBLIC $<INSTALL_INTERFACE:${TEXTWIN_INSTALL_INCLUDEDIR}>)

install(TARGETS textwin EXPORT textwinTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES video/int10.h video/screen.h video/simulated_display.h
    DESTINATION ${TEXTWIN_INSTALL_INCLUDEDIR}/video)
install(FILES window/window.h DESTINATION ${TEXTWIN_INSTALL_INCLUDEDIR}/window)

install(EXPORT textwinTargets NAMESPACE textwin:: DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/textwinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/textwinConfig.cmake
    INSTALL_DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/textwinConfig.cmake
    ${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
    DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})

file(RELATIVE_PATH TEXTWIN_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" TEXTWIN_PC_TO_PREFIX "${TEXTWIN_PC_TO_PREFIX}")
configure_file(cmake/textwin.pc.in ${PROJECT_BINARY_DIR}/textwin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/textwin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
