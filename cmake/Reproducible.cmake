# Two builds of one commit give the same bytes, wherever the tree lies and
# whenever they run.
#
# No build path in any file: the framework's assertion and leak messages
# name their source with __FILE__. The build folder's mapping comes last so
# that it wins for a build folder inside the tree. The compiler cache hashes
# only the new side of these mappings, so trees in other folders still share
# its entries.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

# The Windows linker writes the link time into every program's header unless
# told not to (where SOURCE_DATE_EPOCH is set it writes that time instead).
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# The source date (SOURCE_DATE_EPOCH where the builder sets it, else the last
# commit's time) as a header written at every build but touched only when it
# changes: a new commit needs no new configure, and the same commit rebuilds
# nothing. The about screen shows its day.
set(ZEL_BUILD_DATE_DIR ${CMAKE_BINARY_DIR}/build-date)
set(ZEL_BUILD_DATE_HEADER ${ZEL_BUILD_DATE_DIR}/BuildDate.h)
add_custom_target(zel-build-date
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${ZEL_BUILD_DATE_HEADER}
            -P ${CMAKE_CURRENT_LIST_DIR}/WriteBuildDate.cmake
    BYPRODUCTS ${ZEL_BUILD_DATE_HEADER}
    VERBATIM)

# The framework's Time::getCompilationDate puts __DATE__ and __TIME__ into
# every program that links its core module; the compiler takes them from
# SOURCE_DATE_EPOCH (scripts/release-env.sh sets it), which the build cannot
# see change. The core module's objects depend on the source date instead.
# Called once every target is defined: it marks that source in every folder.
function(zel_rebuild_framework_dates dir)
    if(dir STREQUAL CMAKE_SOURCE_DIR)
        get_target_property(ZEL_JUCE_CORE_SOURCES juce::juce_core INTERFACE_SOURCES)
        list(FILTER ZEL_JUCE_CORE_SOURCES INCLUDE REGEX "/juce_core\\.cpp$")
    endif()
    set_source_files_properties(${ZEL_JUCE_CORE_SOURCES} DIRECTORY ${dir}
                                PROPERTIES OBJECT_DEPENDS ${ZEL_BUILD_DATE_HEADER})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        zel_rebuild_framework_dates(${subdir})
    endforeach()
endfunction()
