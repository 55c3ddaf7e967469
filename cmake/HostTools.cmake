# Generators that run during the build (bank, tables, recordings) must run on
# the build machine. In a native build they are ordinary targets; in a cross
# build (Windows from Linux) they are taken from a native build's tools folder,
# given as ZEL_HOST_TOOLS_DIR, so that generated data never depends on the
# target's runtime or on an emulator.
#
#   zel_add_host_tool(<name> <sources...>)
#
# Afterwards <name> names the tool in add_custom_command's COMMAND and
# DEPENDS either way. The target zel-host-tools builds every generator of a
# native tree, and nothing else, for a cross build to import.
set(ZEL_HOST_TOOLS_DIR "" CACHE PATH "Folder of natively built generators, for cross builds")

function(zel_add_host_tool name)
    if(CMAKE_CROSSCOMPILING)
        if(NOT ZEL_HOST_TOOLS_DIR)
            message(FATAL_ERROR "A cross build needs -DZEL_HOST_TOOLS_DIR=<native build>/host-tools")
        endif()
        add_executable(${name} IMPORTED GLOBAL)
        set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${ZEL_HOST_TOOLS_DIR}/${name})
    else()
        add_executable(${name} ${ARGN})
        # One folder holds every generator, ready to hand to a cross build.
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/host-tools)
        if(NOT TARGET zel-host-tools)
            add_custom_target(zel-host-tools)
        endif()
        add_dependencies(zel-host-tools ${name})
    endif()
endfunction()
