# The handheld: a MIPS32 release 1 processor without a floating-point unit,
# on a small Linux system. The program is built static and soft-float with
# Debian's clang against the toolchain scripts/make-sysroot.sh makes (musl,
# libc++, SDL and the image libraries), and its tests run under
# qemu-mipsel -cpu 4KEcR1, which needs nothing of this machine's libraries.
#
#   cmake -S . -B build-mipsel -DCMAKE_TOOLCHAIN_FILE=cmake/mipsel-linux-musl.cmake \
#         -DTAVORO_TOOLCHAIN=$HOME/.cache/tavoro/toolchain-mipsel

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(TAVORO_TRIPLET mipsel-linux-musl)

if(NOT TAVORO_TOOLCHAIN)
  if(DEFINED ENV{TAVORO_TOOLCHAIN})
    set(TAVORO_TOOLCHAIN "$ENV{TAVORO_TOOLCHAIN}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TAVORO_TOOLCHAIN "$ENV{XDG_CACHE_HOME}/tavoro/toolchain-mipsel")
  else()
    set(TAVORO_TOOLCHAIN "$ENV{HOME}/.cache/tavoro/toolchain-mipsel")
  endif()
endif()
if(NOT EXISTS "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-c++")
  message(FATAL_ERROR "No handheld toolchain at ${TAVORO_TOOLCHAIN}: make one with scripts/make-sysroot.sh")
endif()
set(TAVORO_TOOLCHAIN "${TAVORO_TOOLCHAIN}" CACHE PATH "The handheld toolchain (scripts/make-sysroot.sh)")
# Try-compile projects see the toolchain file again: hand them the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVORO_TOOLCHAIN)
set(TAVORO_SYSROOT "${TAVORO_TOOLCHAIN}/sysroot")

# The wrappers carry the target, the sysroot and the runtime (compiler-rt,
# libc++, static linking with lld).
set(CMAKE_C_COMPILER "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-cc")
set(CMAKE_CXX_COMPILER "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-c++")
set(CMAKE_AR "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-ar" CACHE FILEPATH "")
set(CMAKE_RANLIB "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-ranlib" CACHE FILEPATH "")
set(CMAKE_NM "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-nm" CACHE FILEPATH "")
set(CMAKE_STRIP "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-strip" CACHE FILEPATH "")
set(CMAKE_OBJCOPY "${TAVORO_TOOLCHAIN}/bin/${TAVORO_TRIPLET}-objcopy" CACHE FILEPATH "")
# Link-time optimisation through lld: clang's own archiver and symbol lister.
set(CMAKE_C_COMPILER_AR "${CMAKE_AR}" CACHE FILEPATH "")
set(CMAKE_CXX_COMPILER_AR "${CMAKE_AR}" CACHE FILEPATH "")
set(CMAKE_C_COMPILER_RANLIB "${CMAKE_RANLIB}" CACHE FILEPATH "")
set(CMAKE_CXX_COMPILER_RANLIB "${CMAKE_RANLIB}" CACHE FILEPATH "")
set(CMAKE_SYSROOT "${TAVORO_SYSROOT}")
# LLVM's MIPS back end makes tail calls only when asked; with them the
# processor's common path needs no stack frame (TAVORO_MIPS_TAIL_CALLS tells
# the code it may demand one). At link time as well, where link-time
# optimisation makes the code.
set(CMAKE_C_FLAGS_INIT "-mllvm -mips-tail-calls=1 -DTAVORO_MIPS_TAIL_CALLS")
set(CMAKE_CXX_FLAGS_INIT "-mllvm -mips-tail-calls=1 -DTAVORO_MIPS_TAIL_CALLS")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-mllvm,-mips-tail-calls=1")

# Headers and libraries from the sysroot only; programs (dasm, pkg-config) from this machine.
set(CMAKE_FIND_ROOT_PATH "${TAVORO_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Only static libraries there.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# pkg-config reads the target's .pc files, with the libraries of static
# linking, and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_LIBDIR} "${TAVORO_SYSROOT}/usr/lib/pkgconfig:${TAVORO_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TAVORO_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# Test programs, gtest's test discovery included, run through the emulator as
# the handheld's processor: release 1, no floating-point unit.
find_program(TAVORO_QEMU qemu-mipsel)
if(TAVORO_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TAVORO_QEMU};-cpu;4KEcR1")
endif()

# The root CMakeLists.txt turns the handheld's own code on by default.
set(TAVORO_TARGET_HANDHELD ON)
