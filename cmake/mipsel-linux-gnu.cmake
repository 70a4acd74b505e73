# The handheld: 32-bit little-endian MIPS Linux. Debian's cross compiler builds
# against a Debian 12 mipsel root file system (scripts/make-sysroot.sh makes one),
# and the tests run under qemu-mipsel with that root as the target's /.
#
#   cmake -S . -B build-mipsel -DCMAKE_TOOLCHAIN_FILE=cmake/mipsel-linux-gnu.cmake \
#         -DTAVORO_SYSROOT=$HOME/.cache/tavoro/sysroot-mipsel

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(TAVORO_TRIPLET mipsel-linux-gnu)

if(NOT TAVORO_SYSROOT)
  if(DEFINED ENV{TAVORO_SYSROOT})
    set(TAVORO_SYSROOT "$ENV{TAVORO_SYSROOT}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TAVORO_SYSROOT "$ENV{XDG_CACHE_HOME}/tavoro/sysroot-mipsel")
  else()
    set(TAVORO_SYSROOT "$ENV{HOME}/.cache/tavoro/sysroot-mipsel")
  endif()
endif()
if(NOT EXISTS "${TAVORO_SYSROOT}/usr/include")
  message(FATAL_ERROR "No mipsel sysroot at ${TAVORO_SYSROOT}: make one with scripts/make-sysroot.sh")
endif()
set(TAVORO_SYSROOT "${TAVORO_SYSROOT}" CACHE PATH "Root file system of the handheld build")
# Try-compile projects see the toolchain file again: hand them the same root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVORO_SYSROOT)

set(CMAKE_C_COMPILER ${TAVORO_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TAVORO_TRIPLET}-g++)
set(CMAKE_SYSROOT "${TAVORO_SYSROOT}")

# Headers and libraries from the sysroot only; programs (dasm, pkg-config) from this machine.
set(CMAKE_FIND_ROOT_PATH "${TAVORO_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE ${TAVORO_TRIPLET})

# pkg-config reads the target's .pc files and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_LIBDIR}
    "${TAVORO_SYSROOT}/usr/lib/${TAVORO_TRIPLET}/pkgconfig:${TAVORO_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TAVORO_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs, gtest's test discovery included, run through the emulator.
find_program(TAVORO_QEMU qemu-mipsel)
if(TAVORO_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TAVORO_QEMU};-L;${TAVORO_SYSROOT}")
endif()

# The root CMakeLists.txt turns the handheld's own code on by default.
set(TAVORO_TARGET_HANDHELD ON)
