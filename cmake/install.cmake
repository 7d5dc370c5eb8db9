# Installs the library and, when built, the terminal front end: their public
# headers under include/textwin/ (included as <textwin/NAME.h>), a CMake
# package (find_package(textwin), targets textwin::textwin and
# textwin::terminal), textwin.pc and textwin-terminal.pc, and the licence
# and README under share/doc/textwin/.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TEXTWIN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/textwin)

# The installed targets: the archives, or the shared libraries.
if(BUILD_SHARED_LIBS)
    set(textwin_installed textwin_shared)
    set(textwin_terminal_installed textwin_terminal_shared)
else()
    set(textwin_installed textwin)
    set(textwin_terminal_installed textwin_terminal)
endif()

target_include_directories(${textwin_installed} PUBLIC
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

# Two export sets, so that the package is usable without ncursesw: the
# front end is the component "terminal".
install(TARGETS ${textwin_installed} EXPORT textwinTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT textwinTargets NAMESPACE textwin:: DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
if(TEXTWIN_BUILD_TERMINAL)
    install(TARGETS ${textwin_terminal_installed} EXPORT textwinTerminalTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(EXPORT textwinTerminalTargets NAMESPACE textwin::
        DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
endif()

# The optional libraries: the pixel renderer needs only the core; PNG
# pictures need libpng and the window front end SDL2, each its own component
# so that the package is usable without them.
set(textwin_optional_headers "")
foreach(part IN ITEMS pixels png sdl)
    string(TOUPPER ${part} PART)
    string(SUBSTRING ${part} 0 1 initial)
    string(TOUPPER ${initial} initial)
    string(SUBSTRING ${part} 1 -1 rest)
    if(TEXTWIN_BUILD_${PART} AND TARGET textwin_${part})
        if(BUILD_SHARED_LIBS)
            set(installed textwin_${part}_shared)
        else()
            set(installed textwin_${part})
        endif()
        install(TARGETS ${installed} EXPORT textwin${initial}${rest}Targets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
        install(EXPORT textwin${initial}${rest}Targets NAMESPACE textwin::
            DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
    else()
        list(APPEND textwin_optional_headers PATTERN ${part}.h EXCLUDE)
    endif()
endforeach()

install(DIRECTORY include/textwin DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    ${textwin_optional_headers})
install(FILES ${PROJECT_BINARY_DIR}/include/textwin/version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/textwin)
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Compatible versions: before 1.0 a minor release may change the interface,
# so 0.2.x accepts requests for 0.2.0 .. 0.2.x only; from 1.0 on, any
# release of the same major version that is not older than the request.
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(textwin_compatibility SameMinorVersion)
else()
    set(textwin_compatibility SameMajorVersion)
endif()
configure_package_config_file(cmake/textwinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/textwinConfig.cmake
    INSTALL_DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
    COMPATIBILITY ${textwin_compatibility})
install(FILES ${PROJECT_BINARY_DIR}/textwinConfig.cmake
    ${PROJECT_BINARY_DIR}/textwinConfigVersion.cmake
    DESTINATION ${TEXTWIN_INSTALL_CMAKEDIR})

# pkg-config: an archive needs its dependencies on the link line, a shared
# library names them itself (they become Libs.private). The front end's
# dependency is link flags alone, those of ncursesw's pkg-config file (for
# its terminfo library): ncursesw's compile flags never reach a consumer,
# which a Requires or Requires.private of ncursesw would bring to --cflags.
function(textwin_pc_flags variable)
    set(flags "")
    foreach(library IN LISTS ARGN)
        if(library MATCHES "^[-/]")
            string(APPEND flags " ${library}")
        else()
            string(APPEND flags " -l${library}")
        endif()
    endforeach()
    string(STRIP "${flags}" flags)
    set(${variable} "${flags}" PARENT_SCOPE)
endfunction()
textwin_pc_flags(TEXTWIN_PC_CXX_RUNTIME ${TEXTWIN_CXX_RUNTIME})
textwin_pc_flags(TEXTWIN_PC_TERMINFO ${NCURSESW_LDFLAGS})
if(BUILD_SHARED_LIBS)
    set(TEXTWIN_PC_LIBS "-L\${libdir} -ltextwin")
    set(TEXTWIN_PC_LIBS_PRIVATE "Libs.private: ${TEXTWIN_PC_CXX_RUNTIME}")
    set(TEXTWIN_PC_TERMINAL_LIBS "-L\${libdir} -ltextwin_terminal")
    set(TEXTWIN_PC_TERMINAL_LIBS_PRIVATE "Libs.private: ${TEXTWIN_PC_TERMINFO}")
else()
    set(TEXTWIN_PC_LIBS "-L\${libdir} -ltextwin ${TEXTWIN_PC_CXX_RUNTIME}")
    set(TEXTWIN_PC_LIBS_PRIVATE "")
    set(TEXTWIN_PC_TERMINAL_LIBS "-L\${libdir} -ltextwin_terminal ${TEXTWIN_PC_TERMINFO}")
    set(TEXTWIN_PC_TERMINAL_LIBS_PRIVATE "")
endif()
file(RELATIVE_PATH TEXTWIN_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" TEXTWIN_PC_TO_PREFIX "${TEXTWIN_PC_TO_PREFIX}")
set(textwin_pc_files textwin)
if(TEXTWIN_BUILD_TERMINAL)
    list(APPEND textwin_pc_files textwin-terminal)
endif()
foreach(pc IN LISTS textwin_pc_files)
    configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
