# The user's manual: one folder of plain HTML and the committed pictures it
# shows, filled in by zel-manualgen from the product's own tables. It goes
# inside the VST3 bundle (Contents/Resources/manual) and the LV2 bundle
# (manual/), where the HELP menu finds it beside the running plug-in, and
# into every install's documentation folder.
set(ZEL_MANUAL_DIR ${CMAKE_BINARY_DIR}/manual)
set(ZEL_MANUAL_TEMPLATE ${CMAKE_SOURCE_DIR}/docs/manual/manual.html.in)
set(ZEL_MANUAL_PICTURES editor-100.png editor-focus-100.png edit-window.png rotor-speeds.png)

# HELP's support item opens the troubleshooting page, which forwards to its
# section: a shell handing a file to the browser may drop an address's
# #fragment (Windows does), never a file name.
set(ZEL_MANUAL_OUTPUTS ${ZEL_MANUAL_DIR}/index.html ${ZEL_MANUAL_DIR}/troubleshooting.html)
set(ZEL_MANUAL_SOURCES ${CMAKE_SOURCE_DIR}/docs/manual/troubleshooting.html)
foreach(picture ${ZEL_MANUAL_PICTURES})
    list(APPEND ZEL_MANUAL_OUTPUTS ${ZEL_MANUAL_DIR}/${picture})
    list(APPEND ZEL_MANUAL_SOURCES ${CMAKE_SOURCE_DIR}/docs/${picture})
endforeach()

add_custom_command(
    OUTPUT ${ZEL_MANUAL_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZEL_MANUAL_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZEL_MANUAL_DIR}
    COMMAND zel-manualgen ${ZEL_MANUAL_TEMPLATE} ${CMAKE_SOURCE_DIR}/presets/factory-presets.txt
            ${CMAKE_SOURCE_DIR}/presets/Settings.xml ${PROJECT_VERSION} ${ZEL_MANUAL_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${ZEL_MANUAL_SOURCES} ${ZEL_MANUAL_DIR}
    DEPENDS zel-manualgen ${ZEL_MANUAL_TEMPLATE} ${CMAKE_SOURCE_DIR}/presets/factory-presets.txt
            ${CMAKE_SOURCE_DIR}/presets/Settings.xml ${ZEL_MANUAL_SOURCES}
    COMMENT "Writing the user's manual"
    VERBATIM)
add_custom_target(zel-manual ALL DEPENDS ${ZEL_MANUAL_OUTPUTS})

# zel_bundle_manual(<target> <folder inside the bundle, from the library's folder>)
function(zel_bundle_manual target relative)
    set(destination $<TARGET_FILE_DIR:${target}>/${relative})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${destination}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZEL_MANUAL_DIR} ${destination}
        VERBATIM)
    add_dependencies(${target} zel-manual)
endfunction()

zel_bundle_manual(ZelRotary_VST3 ../Resources/manual)
if(TARGET ZelRotary_LV2)
    zel_bundle_manual(ZelRotary_LV2 manual)
endif()
