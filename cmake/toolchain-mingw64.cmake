# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model,
# so std::thread works) against the static library prefix that
# scripts/setup-windows prints:
#
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
#     -DTARVO_WINDOWS_PREFIX="$(scripts/setup-windows | tail -n1)"
#
# TARVO_WINDOWS_PREFIX may also come from the environment. Programs built for
# tests run through scripts/wine-run (set TARVO_WINDOWS_EMULATOR empty to
# have no emulator, as the library builds do).

set(CMAKE_SYSTEM_NAME Windows)
# x86_64, not AMD64: libpng and libjpeg-turbo pick their SIMD code by this name.
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVO_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${TARVO_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TARVO_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT TARVO_WINDOWS_PREFIX AND DEFINED ENV{TARVO_WINDOWS_PREFIX})
  set(TARVO_WINDOWS_PREFIX "$ENV{TARVO_WINDOWS_PREFIX}")
endif()
if(NOT TARVO_WINDOWS_PREFIX)
  message(FATAL_ERROR "TARVO_WINDOWS_PREFIX is not set: pass "
    "-DTARVO_WINDOWS_PREFIX=<the folder scripts/setup-windows prints>")
endif()
set(TARVO_WINDOWS_PREFIX "${TARVO_WINDOWS_PREFIX}" CACHE PATH
  "Static Windows libraries built by scripts/setup-windows")
# try_compile projects read this file again: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVO_WINDOWS_PREFIX)

# Libraries, headers and packages from the prefix and MinGW's own folder only;
# programs (nasm, pkg-config, the code generators) from the build machine.
set(CMAKE_FIND_ROOT_PATH "${TARVO_WINDOWS_PREFIX}" /usr/${TARVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The platform file puts .dll.a before .a, which would pick zlib's import
# library from MinGW's folder; the prefix holds a copy of the static one.
if(EXISTS "${TARVO_WINDOWS_PREFIX}/lib/libz.a")
  set(ZLIB_LIBRARY "${TARVO_WINDOWS_PREFIX}/lib/libz.a" CACHE FILEPATH "")
  set(ZLIB_INCLUDE_DIR "${TARVO_WINDOWS_PREFIX}/include" CACHE PATH "")
endif()

# pkg-config sees the prefix's .pc files only, and lists what a static link needs.
set(ENV{PKG_CONFIG_LIBDIR} "${TARVO_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "")
set(PKG_CONFIG_ARGN --static CACHE STRING "")

set(TARVO_WINDOWS_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run" CACHE STRING
  "Runs a built Windows program on this machine (empty: none)")
if(TARVO_WINDOWS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TARVO_WINDOWS_EMULATOR}")
endif()
