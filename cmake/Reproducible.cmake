# Two builds of one commit give the same bytes, wherever the tree lies and
# whenever they run.
#
# No build path in any file: the framework's assertion and leak messages
# name their source with __FILE__. The build folder's mapping comes last so
# that it wins for a build folder inside the tree. The compiler cache hashes
# only the new side of these mappings, so trees in other folders still share
# its entries.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

# The Windows linker writes the link time into every program's header.
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# The build date the about screen shows is the day of the last commit
# (SOURCE_DATE_EPOCH where the builder sets it), as a header written at every
# build but touched only when the day changes: a new commit needs no new
# configure, and an unchanged day rebuilds nothing.
set(ZEL_BUILD_DATE_DIR ${CMAKE_BINARY_DIR}/build-date)
add_custom_target(zel-build-date
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${ZEL_BUILD_DATE_DIR}/BuildDate.h
            -P ${CMAKE_CURRENT_LIST_DIR}/WriteBuildDate.cmake
    BYPRODUCTS ${ZEL_BUILD_DATE_DIR}/BuildDate.h
    VERBATIM)
