# Fails when a source of a layer includes by quoted path anything but a
# private header beside it: another layer's private headers are reached only
# that way once the include paths keep them apart (the public headers are
# included as <textwin/NAME.h>).
#   cmake -DROOT=<source tree> -P layer_includes.cmake
set(layers video input window terminal pixels sdl demo tools/snap)
set(found "")
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*[/\\\\][^\"]*\"")
        foreach(line IN LISTS includes)
            file(RELATIVE_PATH name "${ROOT}" "${source}")
            list(APPEND found "${name}: ${line}")
        endforeach()
    endforeach()
endforeach()
if(found)
    list(JOIN found "\n  " lines)
    message(FATAL_ERROR "quoted includes that leave their layer's folder:\n  ${lines}")
endif()
list(LENGTH layers count)
message(STATUS "every quoted include of the ${count} layers stays in its folder")
