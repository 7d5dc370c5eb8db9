# Brings textwin into a consumer project the way TEXTWIN_FROM names:
#   package       find_package(textwin 0.2) from an install on CMAKE_PREFIX_PATH
#   subdirectory  add_subdirectory of the source tree at TEXTWIN_SOURCE_DIR
#   fetchcontent  FetchContent from the source archive at TEXTWIN_URL (file://)
# With TEXTWIN_WANT_TERMINAL, textwin::terminal too.
set(TEXTWIN_FROM package CACHE STRING "package, subdirectory or fetchcontent")
option(TEXTWIN_WANT_TERMINAL "Link the terminal front end too" OFF)

if(TEXTWIN_FROM STREQUAL "package")
    if(TEXTWIN_WANT_TERMINAL)
        find_package(textwin 0.2 REQUIRED COMPONENTS terminal)
    else()
        find_package(textwin 0.2 REQUIRED)
    endif()
else()
    # Off by default in another project; only the core is built then.
    set(TEXTWIN_BUILD_TERMINAL ${TEXTWIN_WANT_TERMINAL})
    if(TEXTWIN_FROM STREQUAL "subdirectory")
        add_subdirectory(${TEXTWIN_SOURCE_DIR} textwin)
    elseif(TEXTWIN_FROM STREQUAL "fetchcontent")
        include(FetchContent)
        FetchContent_Declare(textwin URL ${TEXTWIN_URL} DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
        FetchContent_MakeAvailable(textwin)
    else()
        message(FATAL_ERROR "TEXTWIN_FROM: package, subdirectory or fetchcontent, not ${TEXTWIN_FROM}")
    endif()
endif()
