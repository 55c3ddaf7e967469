# Writes the LV2 bundle's manifest (dsp.ttl, manifest.ttl with the presets)
# from a home without user files, then gives the parameters their exact
# defaults, the presets their numbers and the UI its fixed size. The framework's helper instantiates the plug-in to write it; in
# the builder's own home that instance would list the builder's bank as the
# presets. Run after the framework's own manifest step, and by the tests:
#
#   cmake -DHELPER=<juce_lv2_helper> -DPLUGIN=<bundle>/ZelRotary.so
#         -DDEFAULTS=<zel-lv2-defaults> -DEMPTY_HOME=<folder> -P Lv2Manifest.cmake
foreach(var HELPER PLUGIN DEFAULTS EMPTY_HOME)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "Lv2Manifest.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${EMPTY_HOME}")
file(MAKE_DIRECTORY "${EMPTY_HOME}")
set(ENV{HOME} "${EMPTY_HOME}")
set(ENV{XDG_CONFIG_HOME} "${EMPTY_HOME}/.config")

execute_process(COMMAND "${HELPER}" "${PLUGIN}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the LV2 manifest helper failed: ${result}")
endif()
get_filename_component(bundle "${PLUGIN}" DIRECTORY)
execute_process(COMMAND "${DEFAULTS}" "${bundle}/dsp.ttl" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "zel-lv2-defaults failed: ${result}")
endif()

# Hosts list LV2 presets in an order of their own: Ardour sorts them by label,
# and lilv-based hosts such as jalv by where their nodes lie in memory. The
# program number in front of each label ("001 Classic Slow") keeps the bank's
# order wherever a host sorts by label, and tells the program everywhere else.
# The addresses (...:preset1 to ...:preset128) stay as they are.
set(manifest "${bundle}/manifest.ttl")
file(READ "${manifest}" text)
# Semicolons would split the matches, which are CMake lists.
string(REPLACE ";" "<semicolon>" text "${text}")
string(REGEX MATCHALL ":preset[0-9]+>\n[^\n]*\n[^\n]*\n\trdfs:label \"" heads "${text}")
foreach(head IN LISTS heads)
    string(REGEX MATCH "[0-9]+" number "${head}")
    string(LENGTH "${number}" digits)
    while(digits LESS 3)
        string(PREPEND number "0")
        math(EXPR digits "${digits} + 1")
    endwhile()
    string(REPLACE "${head}" "${head}${number} " text "${text}")
endforeach()
list(LENGTH heads count)
if(count EQUAL 0)
    message(FATAL_ERROR "no preset labels found in ${manifest}")
endif()
string(REPLACE "<semicolon>" ";" text "${text}")

# A fixed-size editor that asks for each new size says so in ui.ttl, but
# jalv does not see it there: without the statement in the manifest too,
# jalv lets the user size its window and, like any such GTK window, never
# shrinks it when the editor asks for less room.
file(READ "${bundle}/ui.ttl" ui)
if(ui MATCHES "lv2:optionalFeature[ \t\n]+ui:noUserResize")
    string(REPLACE "\ta ui:X11UI ;\n" "\ta ui:X11UI ;\n\tlv2:optionalFeature ui:noUserResize ;\n" fixed "${text}")
    if(fixed STREQUAL text)
        message(FATAL_ERROR "no X11 UI found in ${manifest}")
    endif()
    set(text "${fixed}")
endif()
file(WRITE "${manifest}" "${text}")
