# Writes the LV2 bundle's manifest (dsp.ttl, manifest.ttl with the presets)
# from a home without user files, then gives the parameters their exact
# defaults. The framework's helper instantiates the plug-in to write it; in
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
