# One warnings policy for the project's own code.
#
# The framework-free DSP library and its tests take a strict set: its
# arithmetic is pinned bit for bit, so every implicit conversion is written
# out where it happens. The framework targets take the framework's
# recommended set (cmake/Plugin.cmake, tools/).
#
# ZEL_WERROR (CI turns it on) makes warnings errors in the sources this tree
# holds or generates, never in the framework's modules that its targets
# compile inside them: a newer compiler's new warning in a module we do not
# own must not stop a user's build.
option(ZEL_WERROR "Treat warnings in the project's own sources as errors" OFF)

set(ZEL_STRICT_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)

function(zel_strict_warnings target)
    target_compile_options(${target} PRIVATE ${ZEL_STRICT_WARNING_FLAGS})
endfunction()

# Adds -Werror to the own sources of every target defined in `dir` and below.
function(zel_werror_own_sources dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(sourceDir ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${sourceDir} OUTPUT_VARIABLE path)
            cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE inSource)
            cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE inBuild)
            # The framework writes its own glue into the build folder.
            if(path MATCHES "/JuceLibraryCode/")
                continue()
            endif()
            if(inSource OR inBuild)
                set_property(SOURCE ${path} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Werror)
            endif()
        endforeach()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        zel_werror_own_sources(${subdir})
    endforeach()
endfunction()
