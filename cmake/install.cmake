# Installs the library and the terminal front end, their public headers under
# include/textwin/, a CMake package (find_package(textwin), targets
# textwin::textwin and textwin::terminal), textwin.pc and textwin-terminal.pc.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TEXTWIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/textwin)

target_include_directories(textwin PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

set_target_properties(textwin_terminal PROPERTIES EXPORT_NAME terminal)

# Two export sets, so that the package is usable without ncursesw: the
# front end is the component "terminal".
install(TARGETS textwin EXPORT textwinTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS textwin_terminal EXPORT textwinTerminalTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY include/textwin DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT textwinTargets NAMESPACE textwin:: DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
install(EXPORT textwinTerminalTargets NAMESPACE textwin::
    DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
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
foreach(pc textwin textwin-terminal)
    configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
