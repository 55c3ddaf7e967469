# The hardening Debian builds its packages with (dpkg-buildflags with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all; stack clash and control-flow
# protection come from its later releases): fortified library calls, the
# stack protector, format checks, full RELRO with immediate binding. Position
# independent executables are the compiler's default and
# CMAKE_POSITION_INDEPENDENT_CODE's. -Wdate-time keeps __DATE__ and __TIME__
# out of our sources: builds of one commit must agree.
#
# The sanitizer trees turn it off: fortified calls bypass AddressSanitizer's
# checks of the same functions.
option(ZEL_HARDENING "Build the Linux binaries with Debian's hardening flags" ON)

if(ZEL_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                        -Wformat -Werror=format-security -Wdate-time -D_FORTIFY_SOURCE=2)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
