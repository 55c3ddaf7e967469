# Windows x64 from Debian with MinGW-w64 (posix threads, for std::thread).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DZEL_WINDOWS_DEPS_DIR=<image libraries>
# Everything links statically, so the programs and the plug-in import only
# Windows system DLLs. Tests run through Wine with a prefix of their own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEL_MINGW_TRIPLE}-windres)

# The static zlib, libpng and libjpeg that JUCE links (Debian's JUCE always
# takes these three from outside) live in the sysroot and in the folder the
# build script fills from Debian's source packages.
set(ZEL_WINDOWS_DEPS_DIR "" CACHE PATH "Prefix of the static libpng and libjpeg built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${ZEL_MINGW_TRIPLE} ${ZEL_WINDOWS_DEPS_DIR})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Wine runs the target's programs (tests only; generators come from a native
# build), in a prefix of the build folder (CMAKE_BINARY_DIR while this file is
# read for the project).
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine.sh)
