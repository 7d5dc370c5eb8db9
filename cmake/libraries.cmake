# textwin_add_library(<name> <export name>): a library of textwin.
#
# <name> is the target the tree's own programs, tests and benchmarks link: a
# static archive with everything, internals included. textwin::<export name>
# is what consumers link and what is installed:
# - by default the same archive;
# - with BUILD_SHARED_LIBS, <name>_shared, lib<name>.so built from the same
#   objects, which exports only the public API: the sources are compiled with
#   hidden visibility, the public headers declare their contents with default
#   visibility, and cmake/exports.map keeps the standard library's template
#   instantiations local.
# All objects are position-independent, so the archives can go into a
# shared library too.
#
# The caller adds sources to <name>, or names the layers (object libraries of
# textwin_add_layer) it is made of after LAYERS, and adds usage requirements
# to each target in <name>_TARGETS (<name>, and <name>_shared when there is
# one).

# 0.x: a minor release may change the ABI, so the SONAME carries the minor
# version too; from 1.0 on the major alone.
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(TEXTWIN_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
    set(TEXTWIN_SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

if(BUILD_SHARED_LIBS)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map"
        TEXTWIN_HAVE_VERSION_SCRIPT)
endif()

# The C++ runtime a C program needs to link a static textwin archive: what
# the C++ compiler links beyond what the C compiler does (for example
# stdc++ and m with GCC's libstdc++).
set(TEXTWIN_CXX_RUNTIME ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
if(CMAKE_C_IMPLICIT_LINK_LIBRARIES)
    list(REMOVE_ITEM TEXTWIN_CXX_RUNTIME ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
endif()

# The names of C++ sources, as CMake knows them.
set(TEXTWIN_CXX_SOURCE [[\.(C|M|c\+\+|cc|cp|cpp|cxx|CPP|ixx|cppm|mm)$]])

function(textwin_add_library name export_name)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "LAYERS")
    set(layer_objects "")
    foreach(layer IN LISTS ARG_LAYERS)
        list(APPEND layer_objects $<TARGET_OBJECTS:${layer}>)
    endforeach()
    add_library(${name} STATIC ${layer_objects})
    set(targets ${name})
    if(BUILD_SHARED_LIBS)
        add_library(${name}_shared SHARED $<TARGET_OBJECTS:${name}> ${layer_objects})
        set_target_properties(${name}_shared PROPERTIES
            OUTPUT_NAME ${name}
            VERSION ${PROJECT_VERSION}
            SOVERSION ${TEXTWIN_SOVERSION}
            # The libraries of one install find each other wherever it moves.
            INSTALL_RPATH "$ORIGIN")
        if(TEXTWIN_HAVE_VERSION_SCRIPT)
            target_link_options(${name}_shared PRIVATE
                "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map")
            set_property(TARGET ${name}_shared APPEND PROPERTY
                LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
        endif()
        list(APPEND targets ${name}_shared)
        set(public ${name}_shared)
    else()
        set(public ${name})
    endif()
    # A C program links the archive with the C compiler: it needs the C++
    # runtime named. (A shared library names it itself.)
    target_link_libraries(${name} INTERFACE ${TEXTWIN_CXX_RUNTIME})
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    foreach(target IN LISTS targets)
        target_compile_features(${target} PRIVATE cxx_std_20)
        # The public C++ headers need C++20 (std::span): a usage requirement
        # of every consumer with C++ sources. A C-only consumer is left
        # alone, also where C++ is not enabled in its directory (textwin
        # taken in with add_subdirectory by a C project).
        target_compile_features(${target} INTERFACE
            $<$<BOOL:$<FILTER:$<TARGET_PROPERTY:SOURCES>,INCLUDE,${TEXTWIN_CXX_SOURCE}>>:cxx_std_20>)
        target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:textwin_options>)
    endforeach()
    set_target_properties(${public} PROPERTIES EXPORT_NAME ${export_name})
    add_library(textwin::${export_name} ALIAS ${public})
    set(${name}_TARGETS ${targets} PARENT_SCOPE)
endfunction()

# textwin_add_layer(<name> <sources>...): one layer of a library, an object
# library compiled as the library's own sources are. Its sources see the
# public headers (<textwin/NAME.h>) and, by quoted includes, the private
# headers beside them: nothing puts another layer's folder on the include
# path, so only public headers cross from one layer to another.
function(textwin_add_layer name)
    add_library(${name} OBJECT ${ARGN})
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_compile_features(${name} PRIVATE cxx_std_20)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
        $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>)
    target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:textwin_options>)
endfunction()
