#!/usr/bin/env bash
# Makes the handheld's toolchain: a static, soft-float MIPS32 release 1 target
# for Debian's clang, built from Debian's source packages (apt-get source, from
# the mirrors of this machine's apt sources):
#   musl                       the C library
#   llvm-toolchain-14          compiler-rt's builtins and crtbegin/crtend,
#                              libunwind, libc++abi and libc++
#   zlib minizip libpng1.6     the libraries the program links, static
#   libsdl1.2 sdl-image1.2
#   googletest                 the test framework
# with the kernel headers of linux-libc-dev-mipsel-cross, into one sysroot,
# and the compiler wrappers cmake/mipsel-linux-musl.cmake names. Kept in
# ~/.cache/tavoro/toolchain-mipsel and reused while this script and the
# compiler are unchanged. Prints the toolchain's folder last.
# Exit status 0 when the toolchain is ready, 1 with the reason otherwise.
set -eu -o pipefail
. "$(dirname "$0")/lib.sh"

TARGET=mipsel-linux-musl
CLANG=clang-14
SOURCES=(musl llvm-toolchain-14 zlib minizip libpng1.6 libsdl1.2 googletest)
# Built where the mirror serves it; otherwise the PNG loader in host/handheld-png-loader/.
OPTIONAL_SOURCES=(sdl-image1.2)

dest=$MIPSEL_TOOLCHAIN
parent=$(dirname "$dest")
mkdir -p "$parent"
stamp=$dest/.tavoro-toolchain
wanted="$(cat "$0" "$TAVORO_ROOT"/host/handheld-png-loader/* | sha256sum | cut -d " " -f 1) $($CLANG --version 2>/dev/null | head -n 1)"

# One maker at a time: test runs of several clones share the toolchain.
exec 9>"$dest.lock"
flock 9

if [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$wanted" ]; then
  echo "$dest"
  exit 0
fi

for tool in $CLANG ld.lld-14 llvm-ar-14 llvm-ranlib-14 dpkg-source cmake ninja make; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    warn "cannot make the handheld toolchain: $tool is not installed"
    exit 1
  fi
done
headers=/usr/mipsel-linux-gnu/include
if [ ! -f "$headers/linux/version.h" ]; then
  warn "cannot make the handheld toolchain: the mipsel kernel headers (linux-libc-dev-mipsel-cross) are missing"
  exit 1
fi

# The source packages: downloaded once into the cache, beside the toolchain.
srcdir=$parent/sources
apt_dir=$srcdir/apt
log=$parent/toolchain-mipsel.log
: >"$log"

# The Debian mirrors of this machine's apt sources as deb-src entries (main
# archive, updates and security), in apt's one-line form.
source_entries() {
  local files=() uri main="" sec="" f
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -eq 0 ] && return 0
  for uri in $( (grep -hiE '^[[:space:]]*URIs:' "${files[@]}" | sed 's/^[^:]*://'
                 grep -hE '^[[:space:]]*deb(-src)?[[:space:]]' "${files[@]}" |
                   sed -E 's/^[[:space:]]*deb(-src)?[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\3/') || true); do
    uri=${uri%/}
    case $uri in
      */debian-security) [ -n "$sec" ] || sec=$uri ;;
      */debian) [ -n "$main" ] || main=$uri ;;
    esac
  done
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  if [ -n "$main" ]; then
    echo "deb-src [signed-by=$keyring] $main bookworm main"
    echo "deb-src [signed-by=$keyring] $main bookworm-updates main"
  fi
  [ -z "$sec" ] || echo "deb-src [signed-by=$keyring] $sec bookworm-security main"
}

# apt with its own source list and package lists in the cache: this machine's
# apt configuration stays as it is.
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o APT::Sandbox::User=root -o Acquire::Retries=3)
fetched=false
fetch_sources() {
  $fetched && return 0
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  source_entries >"$apt_dir/sources.list"
  if [ ! -s "$apt_dir/sources.list" ]; then
    warn "cannot make the handheld toolchain: no Debian mirror in this machine's apt sources"
    exit 1
  fi
  say "reading the source package lists" >&2
  apt-get "${apt_options[@]}" update >>"$log" 2>&1 || {
    warn "cannot make the handheld toolchain: apt-get update failed (log: $log)"
    exit 1
  }
  fetched=true
}

# prune PACKAGE: of LLVM's sources only the runtimes built here and the CMake
# modules and helpers they use stay in the cache (some 250 of its 1500 MB).
prune() {
  [ "$1" = llvm-toolchain-14 ] || return 0
  local dir=$srcdir/$1 part
  for part in "$dir"/*; do
    case ${part##*/} in
      compiler-rt|libcxx|libcxxabi|libunwind|runtimes|cmake|llvm|debian) ;;
      *) rm -rf "$part" ;;
    esac
  done
  for part in "$dir"/llvm/*; do
    case ${part##*/} in
      cmake|utils|include) ;;
      *) rm -rf "$part" ;;
    esac
  done
}

# unpack PACKAGE: the newest version of a source package that the mirror
# serves in full, unpacked with Debian's patches applied into $srcdir/PACKAGE.
# Where the mirror lacks a version's Debian part, its upstream tarball alone
# (checked against the source index's digest), with a warning.
# Prints the version.
unpack() {
  local pkg=$1 version dsc uri file sum
  if [ -f "$srcdir/$pkg/.tavoro-version" ]; then
    cat "$srcdir/$pkg/.tavoro-version"
    return 0
  fi
  local all=($(apt-cache "${apt_options[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -urV))
  for version in "${all[@]}"; do
    (cd "$srcdir" && apt-get "${apt_options[@]}" source --download-only "$pkg=$version") >>"$log" 2>&1 || continue
    dsc=$srcdir/${pkg}_${version#*:}.dsc
    rm -rf "$srcdir/$pkg"
    dpkg-source --no-check -x "$dsc" "$srcdir/$pkg" >>"$log" 2>&1 || {
      warn "cannot make the handheld toolchain: $pkg $version does not unpack (log: $log)"
      exit 1
    }
    prune "$pkg"
    rm -f "$srcdir/${pkg}_"*
    echo "$version" >"$srcdir/$pkg/.tavoro-version"
    echo "$version"
    return 0
  done
  version=${all[0]:-}
  if [ -n "$version" ]; then
    read -r uri file _ sum < <(apt-get "${apt_options[@]}" source --print-uris "$pkg=$version" |
                                grep "\.orig\.tar\." | tr -d "'")
    if [ -n "${file:-}" ] && /usr/lib/apt/apt-helper "${apt_options[@]}" download-file "$uri" "$srcdir/$file" "$sum" >>"$log" 2>&1; then
      rm -rf "$srcdir/$pkg" && mkdir -p "$srcdir/$pkg"
      tar -xf "$srcdir/$file" -C "$srcdir/$pkg" --strip-components=1
      prune "$pkg"
      rm -f "$srcdir/$file"
      warn "the mirror lacks Debian's changes to $pkg $version: building its upstream source"
      echo "$version (upstream source)" >"$srcdir/$pkg/.tavoro-version"
      echo "$version (upstream source)"
      return 0
    fi
  fi
  rm -f "$srcdir/${pkg}_"*
  [ "${2:-}" = optional ] && return 1
  warn "cannot make the handheld toolchain: no version of the source package $pkg can be downloaded (log: $log)"
  exit 1
}

mkdir -p "$srcdir"
for pkg in "${SOURCES[@]}" "${OPTIONAL_SOURCES[@]}"; do
  [ -f "$srcdir/$pkg/.tavoro-version" ] || { fetch_sources; break; }
done
mkdir -p "$srcdir"
versions=()
for pkg in "${SOURCES[@]}"; do
  say "source package $pkg" >&2
  versions+=("$pkg $(unpack "$pkg")")
done
for pkg in "${OPTIONAL_SOURCES[@]}"; do
  if version=$(unpack "$pkg" optional); then
    versions+=("$pkg $version")
  else
    warn "the mirror serves no source of $pkg: building the program's PNG loader in its place"
  fi
done

work=$(mktemp -d "$parent/toolchain-mipsel.XXXXXX")
trap 'rm -rf "$work"' EXIT
tc=$work/toolchain
sys=$tc/sysroot
build_root=$work/build
mkdir -p "$tc/bin" "$tc/empty" "$tc/clang/lib/linux" "$sys/usr/include" "$sys/usr/lib" "$build_root"
say "building the handheld toolchain in $dest (log: $log)" >&2
started=$SECONDS

# The compiler wrappers: Debian's clang for the target, with this folder's
# sysroot and runtime (found from the wrapper's own place, so the folder can
# move). --gcc-toolchain names an empty folder so that clang takes nothing of
# the glibc cross toolchain; -resource-dir gives it compiler-rt's builtins and
# crtbegin/crtend beside its own headers. Link-time optimisation generates code
# in the linker, which is told the processor and the float ABI again.
ln -s "$($CLANG -print-resource-dir)/include" "$tc/clang/include"
for tool in cc c++; do
  extra=""
  [ $tool = c++ ] && extra='-stdlib=libc++ -nostdinc++ -isystem "$root/sysroot/usr/include/c++/v1"'
  cat >"$tc/bin/$TARGET-$tool" <<EOF
#!/bin/sh
# $TARGET $tool: static, soft-float MIPS32 release 1.
root=\$(dirname "\$(dirname "\$(readlink -f "\$0")")")
exec $([ $tool = c++ ] && echo clang++-14 || echo $CLANG) --target=$TARGET -march=mips32 -msoft-float \\
  --sysroot="\$root/sysroot" --gcc-toolchain="\$root/empty" -resource-dir="\$root/clang" \\
  -rtlib=compiler-rt -unwindlib=none -fuse-ld=lld -static -Qunused-arguments \\
  -Wl,-plugin-opt=mcpu=mips32,-mllvm,-mattr=+soft-float $extra "\$@"
EOF
  chmod +x "$tc/bin/$TARGET-$tool"
done
for tool in ar ranlib nm strip objcopy; do
  ln -s "$(command -v llvm-$tool-14)" "$tc/bin/$TARGET-$tool"
done
CC=$tc/bin/$TARGET-cc
CXX=$tc/bin/$TARGET-c++
AR=$tc/bin/$TARGET-ar
RANLIB=$tc/bin/$TARGET-ranlib
export PKG_CONFIG_LIBDIR=$sys/usr/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR=$sys PKG_CONFIG_PATH=""

# step NAME COMMAND...: one stage, its output in the log.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    warn "cannot make the handheld toolchain: $name failed (the end of $log:)"
    tail -n 25 "$log" >&2
    exit 1
  fi
  say "$name ($((SECONDS - start))s)" >&2
}

# The target's CMake settings for the LLVM runtimes and googletest.
cmake_target() {
  cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=mipsel \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_ASM_COMPILER="$CC" \
    -DCMAKE_C_COMPILER_TARGET=$TARGET -DCMAKE_CXX_COMPILER_TARGET=$TARGET -DCMAKE_ASM_COMPILER_TARGET=$TARGET \
    -DCMAKE_AR="$AR" -DCMAKE_RANLIB="$RANLIB" -DCMAKE_NM="$tc/bin/$TARGET-nm" \
    -DCMAKE_SYSROOT="$sys" -DCMAKE_FIND_ROOT_PATH="$sys" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY "$@"
}
ninja_install() { ninja -C "$1" -j "$JOBS" install; }

# Kernel headers: libc++ and SDL use the futex, framebuffer, sound and input
# ones. Only those of the kernel's package: glibc's cross headers may sit beside them.
kernel_headers() {
  local dir
  for dir in $(dpkg -L linux-libc-dev-mipsel-cross | grep -E "^$headers/[^/]+\$"); do
    [ -d "$dir" ] && cp -a "$dir" "$sys/usr/include/"
  done
  [ -f "$sys/usr/include/linux/futex.h" ]
}
step "kernel headers" kernel_headers

musl() {
  local b=$build_root/musl
  cp -a "$srcdir/musl" "$b"
  (cd "$b" && ./configure --target=$TARGET --prefix=/usr --disable-shared \
      CC="$CC" AR="$AR" RANLIB="$RANLIB" CFLAGS="-O2" &&
    make -j "$JOBS" && make DESTDIR="$sys" install)
}
step musl musl

llvm=$srcdir/llvm-toolchain-14
compiler_rt() {
  cmake_target -S "$llvm/compiler-rt" -B "$build_root/compiler-rt" \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DLLVM_CONFIG_PATH="" \
    -DCMAKE_INSTALL_PREFIX="$tc/clang" -DCOMPILER_RT_INSTALL_PATH="$tc/clang" \
    -DCOMPILER_RT_DEFAULT_TARGET_ONLY=ON -DCOMPILER_RT_BUILD_BUILTINS=ON -DCOMPILER_RT_BUILD_CRT=ON \
    -DCOMPILER_RT_BUILD_SANITIZERS=OFF -DCOMPILER_RT_BUILD_XRAY=OFF -DCOMPILER_RT_BUILD_LIBFUZZER=OFF \
    -DCOMPILER_RT_BUILD_PROFILE=OFF -DCOMPILER_RT_BUILD_MEMPROF=OFF -DCOMPILER_RT_BUILD_ORC=OFF \
    -DCOMPILER_RT_INCLUDE_TESTS=OFF &&
    ninja_install "$build_root/compiler-rt" &&
  # compiler-rt's CMake leaves MIPS out of the crtbegin/crtend targets; the
  # two sources are plain C and build here with the flags it gives the others.
  local part
  for part in crtbegin crtend; do
    "$CC" -c -std=c11 -O2 -fno-lto -fPIC -DCRT_HAS_INITFINI_ARRAY \
      "$llvm/compiler-rt/lib/crt/$part.c" -o "$tc/clang/lib/linux/clang_rt.$part-mipsel.o" || return 1
  done
}
step "compiler-rt builtins" compiler_rt

runtimes() {
  cmake_target -S "$llvm/runtimes" -B "$build_root/runtimes" \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DCMAKE_INSTALL_PREFIX="$sys/usr" -DLLVM_ENABLE_RUNTIMES="libunwind;libcxxabi;libcxx" \
    -DLLVM_INCLUDE_TESTS=OFF -DLLVM_INCLUDE_DOCS=OFF \
    -DLIBUNWIND_ENABLE_SHARED=OFF -DLIBUNWIND_USE_COMPILER_RT=ON -DLIBUNWIND_INCLUDE_TESTS=OFF \
    -DLIBCXXABI_ENABLE_SHARED=OFF -DLIBCXXABI_USE_COMPILER_RT=ON -DLIBCXXABI_USE_LLVM_UNWINDER=ON \
    -DLIBCXXABI_ENABLE_STATIC_UNWINDER=ON -DLIBCXXABI_STATICALLY_LINK_UNWINDER_IN_STATIC_LIBRARY=ON \
    -DLIBCXXABI_HAS_CXA_THREAD_ATEXIT_IMPL=OFF -DLIBCXXABI_INCLUDE_TESTS=OFF \
    -DLIBCXX_ENABLE_SHARED=OFF -DLIBCXX_HAS_MUSL_LIBC=ON -DLIBCXX_USE_COMPILER_RT=ON \
    -DLIBCXX_CXX_ABI=libcxxabi -DLIBCXX_ENABLE_STATIC_ABI_LIBRARY=ON \
    -DLIBCXX_STATICALLY_LINK_ABI_IN_STATIC_LIBRARY=ON \
    -DLIBCXX_INCLUDE_TESTS=OFF -DLIBCXX_INCLUDE_BENCHMARKS=OFF &&
    ninja_install "$build_root/runtimes"
}
step "libunwind, libc++abi, libc++" runtimes

# Autoconf packages: configured for the target (config.sub of these older
# packages knows no musl; the compiler wrapper sets the real target).
configure_target() {
  ./configure --host=mipsel-linux --prefix=/usr --disable-shared --enable-static \
    CC="$CC" CXX="$CXX" AR="$AR" RANLIB="$RANLIB" CFLAGS="-O2" "$@"
}

zlib() {
  local b=$build_root/zlib
  cp -a "$srcdir/zlib" "$b"
  (cd "$b" && CC="$CC" AR="$AR" RANLIB="$RANLIB" CFLAGS="-O2" ./configure --static --prefix=/usr &&
    make -j "$JOBS" libz.a && make DESTDIR="$sys" install)
}
step zlib zlib

# minizip: the library part (zip, unzip and their file layer) as the Debian
# package ships it, headers in include/minizip.
minizip() {
  local b=$build_root/minizip src=$srcdir/minizip f
  mkdir -p "$b" "$sys/usr/include/minizip"
  for f in ioapi unzip zip mztools; do
    "$CC" -O2 -c "$src/$f.c" -o "$b/$f.o" || return 1
  done
  "$AR" rcs "$sys/usr/lib/libminizip.a" "$b"/*.o &&
    cp "$src"/{ioapi,unzip,zip,mztools,crypt}.h "$sys/usr/include/minizip/" &&
    cat >"$sys/usr/lib/pkgconfig/minizip.pc" <<EOF
prefix=/usr
libdir=\${prefix}/lib
includedir=\${prefix}/include/minizip

Name: minizip
Description: Minizip zip file manipulation library
Version: $(sed 's/-.*//' "$src/.tavoro-version")
Requires.private: zlib
Libs: -L\${libdir} -lminizip
Cflags: -I\${includedir}
EOF
}
step minizip minizip

libpng() {
  local b=$build_root/libpng
  cp -a "$srcdir/libpng1.6" "$b"
  (cd "$b" && configure_target --enable-hardware-optimizations=no &&
    make -j "$JOBS" && make DESTDIR="$sys" install)
}
step libpng libpng

# SDL 1.2 as the handheld uses it: the framebuffer console, OSS sound and the
# Linux console's input, and the dummy drivers the tests run with; nothing
# loaded at run time.
sdl() {
  local b=$build_root/sdl
  cp -a "$srcdir/libsdl1.2" "$b"
  (cd "$b" && configure_target --enable-video-fbcon --enable-video-dummy --enable-audio --enable-oss \
      --enable-dummyaudio --enable-diskaudio=no --enable-threads --enable-timers --enable-events \
      --enable-joystick --enable-cdrom=no --enable-loadso=no --enable-input-tslib=no \
      --disable-video-x11 --disable-dga --disable-video-dga --disable-video-directfb \
      --disable-video-svga --disable-video-vgl --disable-video-wscons --disable-video-aalib \
      --disable-video-caca --disable-video-ggi --disable-video-opengl --disable-video-ps2gs \
      --disable-video-ps3 --disable-video-qtopia --disable-video-picogui --disable-alsa \
      --disable-esd --disable-pulseaudio --disable-arts --disable-nas --disable-sndio \
      --disable-pth --disable-rpath --disable-nasm --disable-altivec &&
    make -j "$JOBS" && make DESTDIR="$sys" install)
}
step "SDL 1.2" sdl

sdl_image() {
  local b=$build_root/sdl-image
  if [ -d "$srcdir/sdl-image1.2" ]; then
    cp -a "$srcdir/sdl-image1.2" "$b"
    # sdl-config names /usr: this one names the sysroot, or the compiler would
    # take this machine's SDL headers.
    sed "s|^prefix=.*|prefix=$sys/usr|" "$sys/usr/bin/sdl-config" >"$b/sdl-config" && chmod +x "$b/sdl-config" &&
    (cd "$b" && configure_target SDL_CONFIG="$b/sdl-config" \
        --enable-png --disable-png-shared --disable-jpg --disable-tif --disable-webp \
        LIBS="-lpng16 -lz -lm" &&
      make -j "$JOBS" && make DESTDIR="$sys" install)
  else
    mkdir -p "$b"
    "$CC" -O2 -Wall -Wextra -I"$sys/usr/include/SDL" -I"$sys/usr/include/libpng16" \
        -c "$TAVORO_ROOT/host/handheld-png-loader/SDL_image.c" -o "$b/SDL_image.o" &&
      "$AR" rcs "$sys/usr/lib/libSDL_image.a" "$b/SDL_image.o" &&
      cp "$TAVORO_ROOT/host/handheld-png-loader/SDL_image.h" "$sys/usr/include/SDL/" &&
      cat >"$sys/usr/lib/pkgconfig/SDL_image.pc" <<EOF
prefix=/usr
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SDL_image
Description: PNG loading for SDL 1.2
Version: 1.2.12
Requires: sdl
Requires.private: libpng
Libs: -L\${libdir} -lSDL_image
Cflags: -I\${includedir}/SDL
EOF
  fi
}
step SDL_image sdl_image

googletest() {
  cmake_target -S "$srcdir/googletest" -B "$build_root/googletest" -DCMAKE_INSTALL_PREFIX="$sys/usr" \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON &&
    ninja_install "$build_root/googletest"
}
step googletest googletest

{ echo "$wanted"; printf '%s\n' "${versions[@]}"; } >"$tc/.tavoro-toolchain"
say "toolchain built in $((SECONDS - started))s" >&2

# An older toolchain is moved aside first: builds still using it keep their files.
old=""
if [ -e "$dest" ]; then
  old=$(mktemp -d "$parent/toolchain-mipsel.old.XXXXXX")
  mv "$dest" "$old/"
fi
mv "$tc" "$dest"
[ -z "$old" ] || rm -rf "$old"
echo "$dest"
