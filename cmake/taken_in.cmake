# textwin_leave_programs_out_of_all(<directory>): every program (executable
# target) defined in <directory> and below stays out of the build's `all`;
# it is built by name, or as a dependency of something in `all`. For a tree
# taken in by another project (add_subdirectory, FetchContent), whose `all`
# should build the libraries it links and nothing else.
function(textwin_leave_programs_out_of_all directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL ON)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        textwin_leave_programs_out_of_all(${subdirectory})
    endforeach()
endfunction()
