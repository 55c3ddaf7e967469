# The layer rule, checked on the includes: the DSP includes nothing outside
# Source/dsp, the parameter model nothing but itself and the DSP, and neither
# includes anything but the C++ standard library; the control layer includes
# nothing but itself, the parameter model and the DSP (and the framework); no file of the editor, the
# control layer, the parameter model or the DSP reaches the processor's
# header, directly or through any header it includes, and only the
# processor's source file includes the editor's headers, to create the
# editor. An include in angle brackets that names a file of the tree counts
# as that file.
#   cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
set(SRC ${SOURCE_DIR}/Source)
set(violations "")

# The file a quoted include names, looked up as the compiler does: next to
# the including file, then from the include folders (Source, Source/dsp).
function(resolve_include from name out)
    get_filename_component(dir ${from} DIRECTORY)
    foreach(base ${dir} ${SRC} ${SRC}/dsp)
        if(EXISTS ${base}/${name})
            get_filename_component(path ${base}/${name} REALPATH)
            set(${out} ${path} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The includes of one file: those that name a file of the tree, resolved
# (in quotes, or in angle brackets when a folder of the tree holds the name),
# quoted ones that name none as written, and the other angle includes.
function(read_includes file quoted angled)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    set(q "")
    set(a "")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            resolve_include(${file} ${CMAKE_MATCH_1} path)
            if(path)
                list(APPEND q ${path})
            else()
                list(APPEND q ${CMAKE_MATCH_1})
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            set(name ${CMAKE_MATCH_1})
            set(path "")
            foreach(base ${SRC} ${SRC}/dsp)
                if(NOT path AND EXISTS ${base}/${name})
                    get_filename_component(path ${base}/${name} REALPATH)
                endif()
            endforeach()
            if(path)
                list(APPEND q ${path})
            else()
                list(APPEND a ${name})
            endif()
        endif()
    endforeach()
    set(${quoted} ${q} PARENT_SCOPE)
    set(${angled} ${a} PARENT_SCOPE)
endfunction()

# Every file of `folder` may include, besides the system's headers, only
# files under the `allowed` folders; with FRAMEWORK_FREE, of the system's
# headers only the C++ standard library's.
function(check_confined folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "FRAMEWORK_FREE" "" "")
    set(allowed ${arg_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        read_includes(${file} quoted angled)
        foreach(inc IN LISTS quoted)
            set(inside FALSE)
            foreach(a IN LISTS allowed)
                if(inc MATCHES "^${SRC}/${a}/")
                    set(inside TRUE)
                endif()
            endforeach()
            if(NOT inside)
                list(APPEND violations "${file} includes ${inc}, outside ${allowed}")
            endif()
        endforeach()
        # The C++ standard library's headers have plain names (<cmath>,
        # <atomic>); anything else (the framework, a plug-in SDK, a C or
        # system header) has no place in a framework-free layer.
        foreach(inc IN LISTS angled)
            if(arg_FRAMEWORK_FREE AND NOT inc MATCHES "^[a-z_]+$")
                list(APPEND violations "${file} includes <${inc}>, not a C++ standard header")
            endif()
        endforeach()
    endforeach()
    set(violations ${violations} PARENT_SCOPE)
endfunction()

check_confined(dsp FRAMEWORK_FREE dsp)
check_confined(params FRAMEWORK_FREE params dsp)
check_confined(control control params dsp)

# The layers the processor is made of, and the editor above it: every file
# of the tree each of their files reaches.
get_filename_component(processor_header ${SRC}/PluginProcessor.h REALPATH)
set(starts "")
foreach(folder editor control params dsp)
    file(GLOB_RECURSE folder_files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
    list(APPEND starts ${folder_files})
endforeach()
foreach(start IN LISTS starts)
    set(seen "")
    set(todo ${start})
    while(todo)
        list(POP_FRONT todo file)
        if(file IN_LIST seen OR NOT EXISTS ${file} OR NOT IS_ABSOLUTE ${file})
            continue()
        endif()
        list(APPEND seen ${file})
        if(file STREQUAL processor_header)
            list(APPEND violations "${start} reaches the processor's header")
            break()
        endif()
        read_includes(${file} quoted angled)
        list(APPEND todo ${quoted})
    endwhile()
endforeach()

# Below the editor only the processor's source file knows it.
file(GLOB_RECURSE all_files ${SRC}/*.h ${SRC}/*.cpp)
foreach(file IN LISTS all_files)
    if(file MATCHES "^${SRC}/editor/" OR file STREQUAL "${SRC}/PluginProcessor.cpp")
        continue()
    endif()
    read_includes(${file} quoted angled)
    foreach(inc IN LISTS quoted)
        if(inc MATCHES "^${SRC}/editor/")
            list(APPEND violations "${file} includes the editor's ${inc}")
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Layer rule broken:\n  ${text}")
endif()
message(STATUS "Layer rule kept")
