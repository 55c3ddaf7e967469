# What a Linux installation holds, laid out under any prefix: /usr for the
# Debian package (cpack -G DEB), a folder of its own for the portable tarball.
# scripts/package.sh makes both from these rules; nothing else lists the files.

set(ZEL_MAINTAINER "ZelRotary developers <zelrotary@quillmarrowtones.example>"
    CACHE STRING "Maintainer of the Linux packages, as Name <address>")

set(ZEL_DOC_DIR share/doc/zelrotary)
set(ZEL_ARTEFACTS ${CMAKE_BINARY_DIR}/ZelRotary_artefacts/$<CONFIG>)
set(ZEL_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)

# Installed directories and files get the modes Debian expects whatever the
# builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Installs the binary of a target into destination, under the name given
# after it if any. Bundle contents and renamed programs are plain files to
# CMake, so `cmake --install --strip` (and cpack) would leave them as built:
# strip them here.
function(zel_install_binary target destination)
    set(name $<TARGET_FILE_NAME:${target}>)
    set(rename)
    if(ARGN)
        set(name ${ARGN})
        set(rename RENAME ${ARGN})
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${destination} ${rename})
    else()
        install(FILES $<TARGET_FILE:${target}> DESTINATION ${destination} ${rename})
    endif()
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                                    --remove-section=.note
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endfunction()

# A plug-in bundle: the folder the build made, with its shared object stripped.
function(zel_install_bundle target format bundle library_dir)
    install(DIRECTORY ${ZEL_ARTEFACTS}/${format}/${bundle} DESTINATION lib/${library_dir}
            DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS}
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
            PATTERN "*.so" EXCLUDE)
    zel_install_binary(${target} lib/${library_dir}/${bundle}/${ARGN})
endfunction()

zel_install_bundle(ZelRotary_VST3 VST3 ZelRotary.vst3 vst3 Contents/${JUCE_TARGET_ARCHITECTURE}-linux)
zel_install_bundle(ZelRotary_LV2 LV2 ZelRotary.lv2 lv2)
zel_install_binary(ZelRotary_Standalone bin zelrotary)
zel_install_binary(zel-render bin zel-render)

# Generated: the icon, the man pages and the Debian changelog (they carry the
# version) and copyright (the maintainer's address).
set(ZEL_ICON_SIZE 256)
set(ZEL_ICON ${ZEL_PACKAGE_FILES}/zelrotary.png)
add_custom_command(
    OUTPUT ${ZEL_ICON}
    COMMAND zel-artgen --icon ${ZEL_ICON} ${ZEL_ICON_SIZE}
    DEPENDS zel-artgen
    COMMENT "Drawing the application icon"
    VERBATIM)

# zel_gzipped_page(<template in packaging/> <output>): the file filled in and
# gzipped; -n leaves the name and time out of the header: the same input, the
# same bytes.
set(ZEL_GZIPPED)
function(zel_gzipped_page template output)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/${template}.in ${output} @ONLY)
    add_custom_command(
        OUTPUT ${output}.gz
        COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${output} ${output}.gz
        DEPENDS ${output}
        VERBATIM)
    set(ZEL_GZIPPED ${ZEL_GZIPPED} ${output}.gz PARENT_SCOPE)
endfunction()

# The changelog's top entry carries the project's version; a release adds its
# entry on top and writes the one below out with its own version.
zel_gzipped_page(changelog ${ZEL_PACKAGE_FILES}/changelog)

# The manual pages name the paths of the install they come with: the Debian
# package's under /usr, and the tarball's in the user's home (package.sh puts
# those in the tarball).
foreach(layout deb home)
    if(layout STREQUAL "deb")
        set(ZEL_MAN_VST3_DIR /usr/lib/vst3)
        set(ZEL_MAN_LV2_DIR /usr/lib/lv2)
        set(ZEL_MAN_DOC_DIR /usr/share/doc/zelrotary)
    else()
        set(ZEL_MAN_VST3_DIR ~/.vst3)
        set(ZEL_MAN_LV2_DIR ~/.lv2)
        set(ZEL_MAN_DOC_DIR ~/.local/share/doc/zelrotary)
    endif()
    foreach(page zel-render.1 zelrotary.1)
        zel_gzipped_page(${page} ${ZEL_PACKAGE_FILES}/${layout}/${page})
    endforeach()
endforeach()
# The read-me's title is underlined to its length, which the version changes.
set(ZEL_README_TITLE "ZelRotary ${PROJECT_VERSION}")
string(REGEX REPLACE "." "=" ZEL_README_RULE "${ZEL_README_TITLE}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/README.in ${ZEL_PACKAGE_FILES}/README @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${ZEL_PACKAGE_FILES}/copyright @ONLY)

# Everything the installation takes from the build: scripts/package.sh builds this.
add_custom_target(zel-package-files ALL DEPENDS ${ZEL_ICON} ${ZEL_GZIPPED})
add_dependencies(zel-package-files ZelRotary_VST3 ZelRotary_LV2 ZelRotary_Standalone zel-render zel-manual
                 zel-factory-bank)

install(FILES ${ZEL_ICON} DESTINATION share/icons/hicolor/${ZEL_ICON_SIZE}x${ZEL_ICON_SIZE}/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zelrotary.desktop DESTINATION share/applications)
install(FILES ${ZEL_PACKAGE_FILES}/deb/zel-render.1.gz ${ZEL_PACKAGE_FILES}/deb/zelrotary.1.gz
        DESTINATION share/man/man1)
# The users' read-me; the developers' README.md stays with the sources.
install(FILES ${ZEL_PACKAGE_FILES}/README ${ZEL_PACKAGE_FILES}/copyright ${ZEL_PACKAGE_FILES}/changelog.gz
        DESTINATION ${ZEL_DOC_DIR})
install(DIRECTORY ${ZEL_MANUAL_DIR}/ DESTINATION ${ZEL_DOC_DIR}/manual)
# The factory bank is the starting point for a bank of one's own.
install(FILES ${CMAKE_SOURCE_DIR}/presets/Settings.xml ${CMAKE_SOURCE_DIR}/presets/MidiMap.xml ${ZEL_FACTORY_BANK}
        DESTINATION ${ZEL_DOC_DIR}/examples)

# The Debian package.
set(CPACK_PACKAGE_NAME zelrotary)
set(CPACK_PACKAGE_VENDOR Quillmarrowtones)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rotary speaker cabinet simulator plug-in (VST3, LV2, standalone)")
# One string: the lines of a list would reach the control file with ';'.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ZelRotary simulates a rotary loudspeaker cabinet: a treble horn and a bass\n"
    "drum turning at their own speeds and ramping between them like real\n"
    "motors, heard through two microphones in a wooden cabinet, with a tube\n"
    "drive in front and a studio reverb and soft limiter behind. It has 128\n"
    "factory programs and MIDI control.\n"
    "\n"
    "This package holds the VST3 and LV2 plug-ins, the standalone application\n"
    "and zel-render, a command-line host that renders audio through the VST3.")
set(CPACK_PACKAGE_CONTACT "${ZEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZEL_VENDOR_WEBSITE}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What the binaries link comes from dpkg-shlibdeps; JUCE opens the X11
# libraries and JACK at run time, which it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrender1, libxrandr2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack0")
set(CPACK_GENERATOR DEB)
include(CPack)
